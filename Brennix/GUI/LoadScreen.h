#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/GUI/Container.h"

#include <string>


namespace ferun::gui {
class DrawingSurvey;
class Image;
class Label;
} // namespace ferun::gui

namespace brennix::gui {

class GUI;

// The full-window screen behind which long work happens: the data loading at start-up, and for
// every new, joined or loaded game the world's creation and the scene's build on a thread of
// its own, after which the game is handed to the world screen.
class LoadScreen : public ferun::gui::Container, public brennix::world::WorldListener {
public:
    explicit LoadScreen(GUI& gui);
    ~LoadScreen() override;

    void onRepositioned() override;
    void setVisible(bool value, bool notify = true, bool withEffects = true) override;
    void update(double seconds) override;
    // Drawn as a container is.
    bool describeDrawing(ferun::gui::DrawingSurvey& survey) const override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentEffectEndedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldCreatedMessage& message) override;

    // The logos and the legal line of the start-up.
    void setLogosVisible(bool visible);
    // The world is made on this machine when the show effect ends.
    void setCreateWorld(bool value) { createWorld = value; }

    bool isSceneBuilding() const { return sceneBuilding; }
    bool isCreateWorld() const { return createWorld; }
    bool isWorldCreated() const { return worldCreated; }
    ferun::gui::Image* getSpinnerImage() const { return spinnerImage; }

private:
    void startSceneBuild();
    // Once per world this screen created.
    void reportGameStarted();
    // The game client's received messages wait in its queue while the scene is built.
    void setClientDispatching(bool dispatching);
    void handOver();
    // A new game the world would not make: back to the lobby, whose seats are as they were, with
    // the reason on the status panel.
    void refuseNewGame(const std::string& reason);

    GUI& gameGUI;
    ferun::gui::Image* backgroundImage = nullptr;
    ferun::gui::Label* legalLabel = nullptr;
    ferun::gui::Image* ferunsoftLogoImage = nullptr;
    ferun::gui::Image* quillmoorLogoImage = nullptr;
    ferun::gui::Image* spinnerImage = nullptr;
    ferun::gui::Image* dravmarkLogoImage = nullptr;
    bool sceneBuilding = false;
    bool createWorld = false;
    bool worldCreated = false;
    // This screen is creating the world: its creation message reports the new game.
    bool reportCreation = false;
};

} // namespace brennix::gui
