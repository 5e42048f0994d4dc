#pragma once

#include "Brennix/GUI/Screen.h"
#include "Brennix/Network/CommunicatorListener.h"

#include <memory>
#include <string>

namespace ferun::gui {
class Label;
}
namespace brennix::world {
class World;
}
namespace brennix::scene {
class Scene;
}

namespace brennix::gui {
class LoadGameHUD;
class SaveGameHUD;
class SaveLoadHUD;
class SettingsHUD;
} // namespace brennix::gui

namespace brennix::gui::world {

class CompendiumHUD;
class ItemShopHUD;
class MenuHUD;
class QuestHUD;
class ResearchHUD;
class KeyboardScrollController;
class MouseDragScrollController;
class MouseEdgeScrollController;
class SceneSelectionOverlay;
class SelectionController;
class WorldHUD;
class ZoomController;

// The in-game screen: the scene of the world is drawn behind it and the world HUD in front. It
// owns the selection controller through which the player acts on the map and the camera
// controllers through which the player looks at it (zoom, keys, drag, edge), answers the world
// hot keys, flashes short messages for every panel, plays the controlled faction's music while
// shown, and leads a running game back to the main menu. While shown it follows the host: a
// game the host starts or loads takes it to the load screen.
class WorldScreen : public Screen, public brennix::network::CommunicatorListener {
public:
    explicit WorldScreen(GUI& gui);
    ~WorldScreen() override;

    ferun::gui::Container* getHUD() const override { return hudContainer; }
    bool processInput() override;
    void setVisible(bool value, bool notify = true, bool withEffects = true) override;
    using Screen::onMessage;
    void onMessage(const ferun::gui::ComponentEffectEndedMessage& message) override;
    using brennix::network::CommunicatorListener::onMessage;
    void onMessage(const brennix::network::ShowLoadScreenMessage& message) override;

    // Shows the text (mark-up allowed) for as long as the label's effects keep it.
    void showMessage(const std::string& text);
    void setControllersInteractive(bool interactive);
    // Leaves the running game for the main menu; afterwards no world, scene or thread of the
    // game is left.
    void returnToMenu();
    // Stops hosting and leaves the host, whichever this machine did.
    void leaveSession();

    void updateScene(double seconds);
    // The scene's build has been joined: what its re-sent world messages would have changed is
    // read again on the main thread.
    void onSceneBuilt();
    // Whether the scene is drawn under the GUI.
    void setSceneReady(bool ready) { sceneReady = ready; }
    bool isSceneReady() const { return sceneReady; }

    brennix::world::World& getWorld() const { return world; }
    // The application's scene; null in a program without one.
    scene::Scene* getScene() const;
    SelectionController& getSelectionController() const { return *selectionController; }
    ZoomController& getZoomController() const { return *zoomController; }
    KeyboardScrollController& getKeyboardScrollController() const { return *keyboardScrollController; }
    MouseDragScrollController& getMouseDragScrollController() const { return *mouseDragScrollController; }
    MouseEdgeScrollController& getMouseEdgeScrollController() const { return *mouseEdgeScrollController; }
    WorldHUD* getWorldHUD() const { return worldHUD; }
    CompendiumHUD* getCompendiumHUD() const { return compendiumHUD; }
    ItemShopHUD* getItemShopHUD() const { return itemShopHUD; }
    MenuHUD* getMenuHUD() const { return menuHUD; }
    QuestHUD* getQuestHUD() const { return questHUD; }
    ResearchHUD* getResearchHUD() const { return researchHUD; }
    LoadGameHUD* getLoadGameHUD() const { return loadGameHUD; }
    SaveGameHUD* getSaveGameHUD() const { return saveGameHUD; }
    SettingsHUD* getSettingsHUD() const { return settingsHUD; }
    ferun::gui::Label* getMessageLabel() const { return messageLabel; }
    bool isReturningToMenu() const { return returningToMenu; }
    // Whether a view or screen the world screen opens (research, quests, the compendium, the shop,
    // the in-game menu, save, load, settings, statistics) stands over the map.
    bool isMapCovered() const;

private:
    // Control and the wheel turn the time of day, a fiftieth of a day a notch, and keep it.
    bool turnTimeOfDay();
    void startMusic();
    // The last steps of the way back, once the menu has faded in.
    void finishReturnToMenu();
    // The save or load screen in place of the HUD, or the HUD again in place of the screen.
    void toggleSaveLoadScreen(SaveLoadHUD& screen);
    // The settings in place of the HUD (of the in-game menu during a hand-over), or back.
    void toggleSettingsScreen();
    // The world HUD's statistics, except for an ordinary player of a network game.
    void toggleStatsPanel();

    brennix::world::World& world;
    std::unique_ptr<SelectionController> selectionController;
    // The selection's marks on the map, drawn by the scene's overlays.
    std::unique_ptr<SceneSelectionOverlay> selectionOverlay;
    std::unique_ptr<ZoomController> zoomController;
    std::unique_ptr<KeyboardScrollController> keyboardScrollController;
    std::unique_ptr<MouseDragScrollController> mouseDragScrollController;
    std::unique_ptr<MouseEdgeScrollController> mouseEdgeScrollController;
    ferun::gui::Container* hudContainer = nullptr;
    ferun::gui::Label* messageLabel = nullptr;
    WorldHUD* worldHUD = nullptr;
    CompendiumHUD* compendiumHUD = nullptr;
    ItemShopHUD* itemShopHUD = nullptr;
    MenuHUD* menuHUD = nullptr;
    QuestHUD* questHUD = nullptr;
    ResearchHUD* researchHUD = nullptr;
    LoadGameHUD* loadGameHUD = nullptr;
    SaveGameHUD* saveGameHUD = nullptr;
    SettingsHUD* settingsHUD = nullptr;
    bool sceneReady = true;
    bool returningToMenu = false;
};

} // namespace brennix::gui::world
