#include "Brennix/GUI/World/WorldScreen.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/ChatContainer.h"
#include "Brennix/GUI/LoadGameHUD.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/SaveGameHUD.h"
#include "Brennix/GUI/SettingsHUD.h"
#include "Brennix/GUI/UserStatsController.h"
#include "Brennix/GUI/World/MenuHUD.h"
#include "Brennix/GUI/Menu/ConnectionController.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/World/CompendiumHUD.h"
#include "Brennix/GUI/World/DebugPanel.h"
#include "Brennix/GUI/World/ItemShopHUD.h"
#include "Brennix/GUI/World/MixerPanel.h"
#include "Brennix/GUI/World/KeyboardScrollController.h"
#include "Brennix/GUI/World/SceneSelectionOverlay.h"
#include "Brennix/GUI/World/MouseDragScrollController.h"
#include "Brennix/GUI/World/MouseEdgeScrollController.h"
#include "Brennix/GUI/World/Overlay.h"
#include "Brennix/GUI/World/OverlayContainer.h"
#include "Brennix/GUI/World/QuestHUD.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/StatsPanel.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/ZoomController.h"
#include "Brennix/Scene/Environment.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Application.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Network/ShowLoadScreenMessage.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/Video.h"

#include <cmath>
#include <initializer_list>
#include <random>
#include <utility>

namespace brennix::gui::world {

WorldScreen::WorldScreen(GUI& gui) : Screen(gui), world(gui.getWorld())
{
    gui.assignRegisteredComponent(*this, "worldScreen");
    selectionController = std::make_unique<SelectionController>(*this);
    addChild(*selectionController);
    selectionOverlay = std::make_unique<SceneSelectionOverlay>(*this);
    selectionController->setOverlay(selectionOverlay.get());
    zoomController = std::make_unique<ZoomController>(*this);
    addChild(*zoomController);
    keyboardScrollController = std::make_unique<KeyboardScrollController>(*this);
    addChild(*keyboardScrollController);
    mouseDragScrollController = std::make_unique<MouseDragScrollController>(*this);
    addChild(*mouseDragScrollController);
    // Above everything the blueprint adds: it watches the cursor before any panel takes it.
    mouseEdgeScrollController = std::make_unique<MouseEdgeScrollController>(*this);
    addChild(*mouseEdgeScrollController);
    registerComponent("compendiumHUD", compendiumHUD);
    registerComponent("hudContainer", hudContainer);
    registerComponent("itemShopHUD", itemShopHUD);
    registerComponent("loadGameHUD", loadGameHUD);
    registerComponent("menuHUD", menuHUD);
    registerComponent("questHUD", questHUD);
    registerComponent("researchHUD", researchHUD);
    registerComponent("saveGameHUD", saveGameHUD);
    registerComponent("settingsHUD", settingsHUD);
    registerComponent("messageLabel", messageLabel);
    registerComponent("worldHUD", worldHUD);
    setBlueprint(&gui.getBlueprintManager().get("World/WorldScreen", true));
    ferun::gui::Container::setVisible(false, false, false);
    menu::MenuScreen* menu = gui.getMenuScreen();
    FERUN_ASSERT_MSG(menu, "the menu screen comes before the world screen in the blueprint \"GUI\"");
    menu->getListeners().add(*this);
}

WorldScreen::~WorldScreen()
{
    if (network::Network* network = getGameGUI().getApplication().getNetwork()) {
        network->getClientListeners().remove(*this);
    }
    // The HUD's panels follow the selection controller: they go first, while the screen is whole.
    onBlueprintBuild();
    if (menu::MenuScreen* menu = getGameGUI().getMenuScreen()) {
        menu->getListeners().remove(*this);
    }
    zoomController->removeFromParent();
    zoomController.reset();
    selectionController->setOverlay(nullptr);
    selectionController->removeFromParent();
    selectionController.reset();
    selectionOverlay.reset();
    mouseEdgeScrollController->removeFromParent();
    mouseEdgeScrollController.reset();
    mouseDragScrollController->removeFromParent();
    mouseDragScrollController.reset();
    keyboardScrollController->removeFromParent();
    keyboardScrollController.reset();
}

scene::Scene* WorldScreen::getScene() const { return getGameGUI().getApplication().getScene(); }

void WorldScreen::updateScene(double seconds)
{
    // A scene being built belongs to its build thread, which makes its tiles from the world's:
    // it is updated once the build is done, as it is drawn.
    scene::Scene* scene = getScene();
    if (scene != nullptr && scene->isBuilt() && !scene->isBuilding()) {
        scene->update(seconds);
    }
}

void WorldScreen::onSceneBuilt()
{
    // What the build's re-sent creation messages asked for, now on the main thread.
    if (UserStatsController* statistics = getGameGUI().getUserStatsController()) {
        statistics->afterSceneBuild();
    }
    if (worldHUD != nullptr) {
        worldHUD->refresh();
    }
    if (researchHUD != nullptr) {
        researchHUD->refresh();
    }
}

bool WorldScreen::isMapCovered() const
{
    const ferun::gui::Component* views[] = {compendiumHUD, itemShopHUD, menuHUD,      questHUD,
                                            researchHUD,   loadGameHUD, saveGameHUD, settingsHUD,
                                            worldHUD != nullptr ? worldHUD->getStatsPanel() : nullptr};
    for (const ferun::gui::Component* view : views) {
        if (view != nullptr && view->isVisible()) {
            return true;
        }
    }
    return false;
}

bool WorldScreen::processInput()
{
    if (isControlPressed(*this, "Controls/NextMusicTrack")) {
        getGameGUI().nextMusicTrack();
        return true;
    }
    // Saving and loading belong to the machine that keeps the world.
    if (world.isAuthoritative() && world.isGameLoaded() && saveGameHUD != nullptr && loadGameHUD != nullptr) {
        if (isControlPressed(*this, "Controls/QuickSave")) {
            saveGameHUD->quickSave();
            return true;
        }
        if (isControlPressed(*this, "Controls/QuickLoad")) {
            loadGameHUD->quickLoad();
            return true;
        }
        if (isControlPressed(*this, "Controls/ToggleSaveScreen")) {
            toggleSaveLoadScreen(*saveGameHUD);
            return true;
        }
        if (isControlPressed(*this, "Controls/ToggleLoadScreen")) {
            toggleSaveLoadScreen(*loadGameHUD);
            return true;
        }
    }
    if (isControlPressed(*this, "Controls/ToggleMixerPanel")) {
        if (worldHUD != nullptr && worldHUD->getMixerPanel() != nullptr) {
            MixerPanel& mixer = *worldHUD->getMixerPanel();
            mixer.setVisible(!mixer.isVisible(), true, true);
        }
        return true;
    }
    if (settingsHUD != nullptr && isControlPressed(*this, "Controls/ToggleSettingsScreen")) {
        toggleSettingsScreen();
        return true;
    }
    // The statistics would tell an ordinary player of a network game about the others.
    if (isControlPressed(*this, "Controls/ToggleStatsPanel")) {
        toggleStatsPanel();
        return true;
    }
    if (isControlPressed(*this, "Controls/ToggleDebugPanel")) {
        if (DebugPanel* panel = worldHUD != nullptr ? worldHUD->getDebugPanel() : nullptr) {
            panel->setVisible(!panel->isVisible(), true, true);
        }
        return true;
    }
    if (isControlPressed(*this, "Controls/ToggleUnitOverlay")) {
        if (worldHUD != nullptr && worldHUD->getOverlay() != nullptr) {
            OverlayContainer* units = worldHUD->getOverlay()->getUnitOverlayContainer();
            units->setVisible(!units->isVisible(), true, true);
        }
        return true;
    }
    if (isControlPressed(*this, "Controls/ToggleYieldOverlay")) {
        if (worldHUD != nullptr && worldHUD->getOverlay() != nullptr) {
            Overlay& overlay = *worldHUD->getOverlay();
            overlay.setShowYields(!overlay.isShowYields());
        }
        return true;
    }
    if (turnTimeOfDay()) {
        return true;
    }
    return Screen::processInput();
}

bool WorldScreen::turnTimeOfDay()
{
    const ferun::input::Input& input = getInput();
    scene::Scene* scene = getScene();
    scene::Environment* environment = scene != nullptr ? scene->getEnvironment() : nullptr;
    if (!input.getMouse().isScrolled() || input.getKeyboard().getMods() != ferun::input::Keyboard::control ||
        environment == nullptr) {
        return false;
    }
    // The stored time may run past a day (up to two), so that the settings' slider and the
    // fixed time both take it modulo one; a wheel turned back past midnight comes out before it.
    double time = std::fmod(static_cast<double>(environment->getTimeOfDay()) + input.getMouse().getScroll().y / 50.0, 2.0);
    if (time < 0) {
        time += 2.0;
    }
    // A wheel that reports no number leaves the day where it is.
    if (!std::isfinite(time)) {
        return true;
    }
    getCore().getConfiguration().setDouble("Video/FixedTimeOfDayAt", time);
    environment->setTimeOfDay(std::fmod(static_cast<float>(time), 1.0f));
    return true;
}

void WorldScreen::toggleStatsPanel()
{
    brennix::world::Player* player = world.isGameLoaded() ? world.findControlledPlayer() : nullptr;
    if (worldHUD == nullptr || worldHUD->getStatsPanel() == nullptr || player == nullptr ||
        (world.getWorldParameters().multiplayer && !player->isSpectator())) {
        return;
    }
    StatsPanel& panel = *worldHUD->getStatsPanel();
    // Over a full-screen view the statistics come in its place: the view closes as its own way
    // out closes it, and the HUD that holds the statistics comes back.
    if (!panel.isVisible()) {
        for (FullScreenView* view : std::initializer_list<FullScreenView*>{researchHUD, questHUD, compendiumHUD, itemShopHUD}) {
            if (view != nullptr && view->isVisible()) {
                view->close();
            }
        }
    }
    panel.setVisible(!panel.isVisible(), true, true);
}

void WorldScreen::toggleSaveLoadScreen(SaveLoadHUD& screen)
{
    if (screen.isVisible()) {
        screen.close();
        return;
    }
    hideHUD();
    // During a hotseat hand-over the screen leads back to the menu that covers the map.
    screen.setPreviousComponent(menuHUD != nullptr && menuHUD->isHotseatHandOver() ? menuHUD : nullptr);
    screen.setVisible(true, true, true);
}

void WorldScreen::toggleSettingsScreen()
{
    // Closed this way the changes stay in the configuration without being written: the next
    // write takes them along.
    if (settingsHUD->isVisible()) {
        settingsHUD->setVisible(false, true, true);
        if (menuHUD != nullptr && menuHUD->isHotseatHandOver()) {
            menuHUD->setVisible(true, true, true);
        } else if (worldHUD != nullptr) {
            worldHUD->setVisible(true, true, true);
        }
        return;
    }
    hideHUD();
    settingsHUD->setReturnHUD(menuHUD != nullptr && menuHUD->isHotseatHandOver() ? menuHUD : nullptr);
    settingsHUD->setVisible(true, true, true);
}

void WorldScreen::setVisible(bool value, bool notify, bool withEffects)
{
    if (value == isVisible()) {
        return;
    }
    network::Network* network = getGameGUI().getApplication().getNetwork();
    if (value) {
        startMusic();
        updateScene(0.0);
        if (network != nullptr) {
            network->getClientListeners().add(*this);
        }
    } else if (network != nullptr) {
        network->getClientListeners().remove(*this);
    }
    Screen::setVisible(value, notify, withEffects);
}

void WorldScreen::startMusic()
{
    std::vector<std::string> tracks;
    if (brennix::world::Player* player = world.findControlledPlayer()) {
        tracks = player->getFaction().getMusic();
    }
    // The order of the tracks is the listener's alone: a generator of its own, so that the
    // world's draws on the main thread stay those of its seed.
    if (tracks.size() > 2) {
        std::mt19937 engine{std::random_device{}()};
        std::shuffle(tracks.begin() + 1, tracks.end(), engine);
    }
    getGameGUI().setMusicPlaylist(tracks);
}

void WorldScreen::showMessage(const std::string& text)
{
    messageLabel->setCaption(ferun::core::UTF32String(text));
    if (ferun::audio::Audio* audio = getAudio()) {
        if (ferun::audio::CachedSound* sound = audio->getCachedSoundManager().find("Interface/Chat")) {
            if (ferun::audio::CachedSource* source = audio->getSourceFactory().createOneShotSource("Interface", sound)) {
                source->play();
            }
        }
    }
    messageLabel->setVisible(true, true, true);
    messageLabel->setVisible(false, true, true);
}

void WorldScreen::setControllersInteractive(bool interactive)
{
    selectionController->setInteractive(interactive);
    zoomController->setInteractive(interactive);
    keyboardScrollController->setInteractive(interactive);
    mouseDragScrollController->setInteractive(interactive);
    mouseEdgeScrollController->setInteractive(interactive);
}

void WorldScreen::returnToMenu()
{
    sendToBack();
    setInteractive(false);
    GUI& gui = getGameGUI();
    menu::MenuScreen& menu = *gui.getMenuScreen();
    leaveSession();
    if (menu.isVisible()) {
        menu.showStartPage(true);
        world.clear(true);
        return;
    }
    if (ferun::audio::Audio* audio = getAudio()) {
        audio->getMixer().stopCachedSources(1.0);
        audio->getMixer().stopStreamedSources(1.0);
    }
    menu.showStartPage(false);
    returningToMenu = true;
    menu.setShowEffect(gui.getEffectManager().find("FadeIn"));
    menu.setVisible(true, true, true);
    // Without an effect to wait for, the way back ends at once.
    if (menu.getShowEffect() == nullptr) {
        finishReturnToMenu();
    }
}

void WorldScreen::onMessage(const network::ShowLoadScreenMessage&)
{
    // Heard only while shown; the host's next world replaces this one behind the load screen.
    if (!isVisible()) {
        return;
    }
    setVisible(false, true, true);
    LoadScreen& loadScreen = *getGameGUI().getLoadScreen();
    world.getListeners().add(loadScreen);
    loadScreen.setVisible(true, true, true);
}

void WorldScreen::leaveSession()
{
    // A hosted game stops taking players and closes their connections; a joined machine leaves
    // its host without the error a lost connection shows.
    if (network::Network* network = getGameGUI().getApplication().getNetwork()) {
        if (network->getGameServer().isHosting()) {
            network->getGameServer().stop();
        }
    }
    getGameGUI().getMenuScreen()->getConnectionController().disconnect();
}

void WorldScreen::onMessage(const ferun::gui::ComponentEffectEndedMessage& message)
{
    menu::MenuScreen* menu = getGameGUI().getMenuScreen();
    if (!returningToMenu || &message.component != menu || &message.effect != menu->getShowEffect()) {
        return;
    }
    finishReturnToMenu();
}

void WorldScreen::finishReturnToMenu()
{
    returningToMenu = false;
    GUI& gui = getGameGUI();
    gui.getMenuScreen()->setShowEffect(nullptr);
    setInteractive(true);
    setVisible(false, true, true);
    hideHUD();
    gui.getLoadScreen()->setVisible(false, true, true);
    // Whatever the fade let through (a host's late message, a join) ends here too.
    leaveSession();
    if (worldHUD != nullptr && worldHUD->getChatContainer() != nullptr) {
        worldHUD->getChatContainer()->clear();
    }
    world.clear(true);
    getVideo().getMemoryBudget().evict(0, 0);
}

} // namespace brennix::gui::world
