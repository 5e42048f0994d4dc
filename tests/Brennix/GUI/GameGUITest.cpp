#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Brennix/GUI/Factory.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/PlayReport.h"
#include "Brennix/GUI/LoadGameHUD.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/SaveGameHUD.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/SaveListItem.h"
#include "Brennix/GUI/World/MenuHUD.h"
#include "Brennix/GUI/ControlContainer.h"
#include "Brennix/GUI/SettingsHUD.h"
#include "Brennix/GUI/ChatContainer.h"
#include "Brennix/GUI/PlayerStatusContainer.h"
#include "Brennix/GUI/World/MinimapPanel.h"
#include "Brennix/GUI/World/MixerPanel.h"
#include "Brennix/Network/AnnounceMessage.h"
#include "Brennix/Network/ChatMessage.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Scene/Minimap.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/PlayerListener.h"
#include "Ferun/Core/Limits.h"
#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/PauseTurnTimerMessage.h"
#include "Brennix/Network/SetAnimationSpeedMessage.h"
#include "Brennix/Network/SurrenderMessage.h"
#include "Brennix/Network/UnpauseTurnTimerMessage.h"
#include "FaultCourier/Redactor.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Language.h"
#include "Ferun/GUI/CheckBox.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Slider.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Input/ControlManager.h"
#include "Brennix/World/SaveGame.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/GUI/TextBox.h"
#include "Ferun/GUI/TextBoxListener.h"
#include "Brennix/GUI/Menu/CinematicScreen.h"
#include "Brennix/GUI/Menu/CreditsHUD.h"
#include "Brennix/GUI/Menu/ExtraHUD.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Menu/ModsHUD.h"
#include "Brennix/GUI/Menu/PatchNotesHUD.h"
#include "Brennix/GUI/Menu/PlayerContainer.h"
#include "Brennix/GUI/Menu/SelectFactionHUD.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/World/EndTurnButton.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/TipPanel.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/GUI/Tip/Tip.h"
#include "Ferun/Input/Event.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/GUI/World/SelectionPanel.h"
#include "Brennix/GUI/World/QuestHUD.h"
#include "Brennix/GUI/World/TechnologyListItem.h"
#include "Ferun/GUI/HintContainer.h"
#include "Brennix/GUI/World/Chart.h"
#include "Brennix/GUI/World/StatsPanel.h"
#include "Brennix/GUI/World/TopBar.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/GUI/World/KeyboardScrollController.h"
#include "Brennix/GUI/World/MouseDragScrollController.h"
#include "Brennix/GUI/World/ZoomController.h"
#include "Brennix/Scene/Environment.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/PostEffect/FogOfWar.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/SavedGames.h"
#include "Ferun/Cinematics/Clip.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/Version.h"
#include "Ferun/GUI/Cinematic.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Random.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Video.h"
#include "Brennix/GUI/World/Overlay.h"
#include "Brennix/GUI/World/OverlayContainer.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Overlay/MovementArea.h"
#include "Brennix/Scene/Overlay/MovementLine.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/SelectionCircle.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/MovementArea.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/Display.h"

#include "Brennix/GUI/Support/GUIGame.h"
#include "Brennix/GUI/Support/WindowPointer.h"
#include "Support/ArgumentRecord.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/ValidationReports.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <set>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using brennix::gui::StatusPanel;
using brennix::gui::world::EndTurnButton;

namespace {

std::filesystem::path logPath(const std::filesystem::path& documents)
{
    return documents / "Ferunsoft" / "Brennix" / "Logs" / "Brennix.log";
}

std::string caption(const ferun::gui::Label* label) { return label->getCaption().toUTF8(); }

// The whole game started once for the suite, as the program starts it, on a virtual display; the
// tests drive its frames by hand.
class GameGUI : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The frames the tests draw go through the validation layer.
        started = std::make_unique<brennix::test::GUIGame>(
            brennix::test::GUIGame::Options{.settings = {{"Video/ValidationLayers", "1"}}});
        ASSERT_TRUE(started->reachMenu(600));
    }

    static void TearDownTestSuite() { started.reset(); }

    static brennix::Application& application() { return started->getApplication(); }
    static brennix::gui::GUI& gui() { return *application().getGUI(); }
    static brennix::world::World& world() { return *application().getWorld(); }

    // One frame of the main loop, without drawing.
    static void frame(double seconds = 1.0 / 30.0) { gui().update(seconds); }

    static bool frameUntil(const std::function<bool()>& done, double limitSeconds)
    {
        return started->frameUntil(done, limitSeconds);
    }

    // A key pressed and released, dispatched as a frame's input step dispatches it.
    static void pressKey(std::int32_t key, std::int32_t mods)
    {
        ferun::input::Input& input = *application().getInput();
        for (const std::int32_t type : {ferun::input::Event::KeyPressed, ferun::input::Event::KeyReleased}) {
            ferun::input::Event event;
            event.type = type;
            event.key = key;
            input.getKeyboard().setMods(mods);
            input.getEventQueue().push(event);
            while (input.getEventQueue().next()) {
                gui().processInput();
            }
        }
        input.getKeyboard().setMods(0);
    }

    // An input event dispatched as a frame's input step dispatches it.
    static void dispatch(const ferun::input::Event& event)
    {
        ferun::input::Input& input = *application().getInput();
        input.getEventQueue().push(event);
        while (input.getEventQueue().next()) {
            gui().processInput();
        }
    }

    static void dispatchKey(const char* key, std::int32_t type)
    {
        ferun::input::Event event;
        event.type = type;
        event.key = application().getInput()->getKeyboard().getKey(key);
        dispatch(event);
    }

    static void dispatchMouse(std::int32_t type, float x, float y, std::int32_t button = -1, float scroll = 0)
    {
        ferun::input::Event event;
        event.type = type;
        event.position = ferun::core::Vector(x, y, 0, 1);
        event.button = button;
        event.scroll = ferun::core::Vector(0, scroll, 0, 1);
        dispatch(event);
    }

    // From the menu to the world screen of a new game, until the intro has ended and the HUD's
    // fade-in is over.
    static void startGame()
    {
        useSmallGame();
        ASSERT_TRUE(started->startNewGame(brennix::test::GUIGame::Until::interactive));
    }

    static void leaveGame()
    {
        brennix::gui::world::WorldScreen& worldScreen = *gui().getWorldScreen();
        worldScreen.returnToMenu();
        ASSERT_TRUE(frameUntil([&] { return !worldScreen.isReturningToMenu(); }, 60));
    }

    // One whole frame drawn as the main loop draws it, the picture read back.
    static std::vector<std::uint8_t> drawFrame() { return started->drawFrame(); }

    static void useSmallGame() { started->useSmallGame(); }

    // Earlier games of the suite leave their saves (auto saves among them): a test that starts
    // from none removes them.
    static void removeSaves()
    {
        const ferun::core::Core& core = *application().getCore();
        for (const std::filesystem::path& folder : {brennix::world::SavedGames::getSinglePlayerDirectory(core),
                                                    brennix::world::SavedGames::getMultiplayerDirectory(core)}) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                std::filesystem::remove_all(entry.path());
            }
        }
    }

    static std::vector<std::string> logLines() { return ferun::test::readLogLines(logPath(started->getDocuments())); }

    static inline std::unique_ptr<brennix::test::GUIGame> started;
};

bool containsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted)
{
    std::size_t next = 0;
    for (const std::string& line : lines) {
        if (next < wanted.size() && line == wanted[next]) {
            ++next;
        }
    }
    return next == wanted.size();
}

} // namespace

TEST_F(GameGUI, StartUpCreatesTheScreensFromTheBlueprintAndEndsAtTheMenu)
{
    EXPECT_TRUE(containsInOrder(logLines(), {"Initializing GUI ...", "Creating GUI ...", "Creating scene ...",
                                             "Creating GUI ...", "Complete."}));
    EXPECT_NE(gui().getCinematicScreen(), nullptr);
    EXPECT_NE(gui().getStatusPanel(), nullptr);
    EXPECT_NE(gui().getTipPanel(), nullptr);
    ASSERT_NE(gui().getWorldScreen(), nullptr);
    EXPECT_FALSE(gui().getWorldScreen()->isVisible());
    EXPECT_FALSE(gui().getLoadScreen()->isVisible());
    EXPECT_FALSE(gui().getStatusPanel()->isVisible());
    // The menu's start page and its music.
    EXPECT_TRUE(gui().getMenuScreen()->getMainMenuHUD()->isVisible());
    // The world HUD's panels found their slots.
    brennix::gui::world::WorldHUD* hud = gui().getWorldScreen()->getWorldHUD();
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(hud->getEndTurnButton(), nullptr);
    EXPECT_NE(hud->getTopBar(), nullptr);
    EXPECT_NE(hud->getOverlay(), nullptr);
    // The start-up loaded the units' clips, which pose every unit mesh; a missing one plays as
    // the still idle.
    ferun::video::AnimationManager& clips = application().getVideo()->getAnimationManager();
    for (const char* name : {"Units/Idle", "Units/Idle1", "Units/MoveBegin"}) {
        EXPECT_TRUE(clips.get(name, false).isLoaded()) << name;
        EXPECT_EQ(clips.get(name, false).getBones().size(), 13u) << name;
    }
    EXPECT_EQ(&clips.get("Units/NoSuchClip", true), &clips.get("Units/Idle", false));
}

TEST_F(GameGUI, EveryNameOfTheFactoryCreatesItsComponent)
{
    const ferun::gui::Factory& factory = gui().getFactory();
    ASSERT_NE(dynamic_cast<const brennix::gui::Factory*>(&factory), nullptr);
    for (const char* name :
         {"button", "checkBox", "cinematic", "component", "container", "contentContainer", "dropList", "image",
          "imageButton", "label", "labeledListItem", "list", "listItem", "panel", "progressBar", "scrollBar",
          "scrollableContainer", "slider", "surface", "textBox", "cancelButton", "emphasizedButton",
          "menu:cinematicScreen", "menu:directConnectHUD", "menu:extraHUD", "menu:lobbyHUD", "menu:mainMenuHUD", "menu:menuScreen", "menu:multiplayerHUD",
          "menu:playerContainer", "menu:playerContainerDropList", "menu:selectFactionHUD", "navigationButton", "navigationListItem", "navigationOKButton",
          "okButton", "statusPanel", "world:endTurnButton", "world:forceEndTurnButton", "world:overlay",
          "world:overlayContainer", "world:shadowedButton", "world:shadowedEmphasizedButton", "tipPanel",
          "world:topBar", "world:worldHUD", "world:worldScreen"}) {
        EXPECT_TRUE(factory.contains(name)) << name;
    }
    // Styled buttons are engine buttons that share the blueprint looked up at registration.
    boost::property_tree::ptree empty;
    const ferun::core::Serializable::Node node("okButton", empty);
    std::unique_ptr<ferun::gui::Component> first = gui().getFactory().createComponent(node);
    std::unique_ptr<ferun::gui::Component> second = gui().getFactory().createComponent(node);
    ASSERT_NE(dynamic_cast<ferun::gui::Button*>(first.get()), nullptr);
    EXPECT_NE(first->getBlueprint(), nullptr);
    EXPECT_EQ(first->getBlueprint(), second->getBlueprint());
    EXPECT_EQ(first->getBlueprint()->getName(), "OKButton");
}

TEST_F(GameGUI, TheStatusPanelKeepsAMessageThatWaitsForItsButton)
{
    StatusPanel& panel = *gui().getStatusPanel();
    const auto click = [&panel](ferun::gui::Component& button) {
        panel.onMessage(ferun::gui::ComponentClickedMessage(button));
    };
    // Progress replaces progress; nothing blocks without an OK button.
    panel.showProgress("Connecting ...", true);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.getCancelButton()->isVisible());
    EXPECT_FALSE(panel.getOKButton()->isVisible());
    EXPECT_TRUE(panel.isProgressive());
    panel.showProgress("Still connecting ...", false);
    EXPECT_EQ(caption(panel.getTitleLabel()), "Still connecting ...");
    EXPECT_FALSE(panel.getCancelButton()->isVisible());

    // An error replaces the progress; a second error is dropped, also from the log.
    ferun::test::LogCapture log;
    panel.showError("First", "one");
    panel.showError("Second", "two");
    EXPECT_EQ(caption(panel.getTitleLabel()), "First");
    EXPECT_EQ(caption(panel.getInfoLabel()), "one");
    EXPECT_FALSE(panel.isProgressive());
    EXPECT_TRUE(log.contains("First: one"));
    EXPECT_FALSE(log.contains("Second: two"));
    panel.hideProgress();
    EXPECT_TRUE(panel.isVisible());

    // OK hides the panel first: an action that shows the next message leaves it up.
    click(*panel.getOKButton());
    EXPECT_FALSE(panel.isVisible());
    int cancelled = 0;
    StatusPanel::Parameters parameters;
    parameters.title = "Question";
    parameters.text = "Really?";
    parameters.onCancel = [&cancelled] { ++cancelled; };
    parameters.onOK = [&panel] { panel.showError("Next", "shown by the OK action"); };
    panel.show(parameters);
    EXPECT_EQ(caption(panel.getOKButton()->getLabel()), "OK");
    click(*panel.getOKButton());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(caption(panel.getTitleLabel()), "Next");
    EXPECT_EQ(cancelled, 0);
    click(*panel.getOKButton());

    // A click on the title closes without an action; cancel runs its action.
    panel.show(parameters);
    click(*panel.getTitleLabel());
    EXPECT_FALSE(panel.isVisible());
    panel.show(parameters);
    click(*panel.getCancelButton());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(cancelled, 1);

    // A prompt without spinner does not turn it.
    StatusPanel::PromptParameters prompt;
    prompt.title = "Press a key";
    prompt.showCancel = true;
    panel.showPrompt(prompt);
    EXPECT_FALSE(panel.getSpinnerImage()->isVisible());
    EXPECT_FALSE(panel.isProgressive());
    panel.hideProgress();
    EXPECT_FALSE(panel.isVisible());
}

namespace {

// The session's messages that the settings screen and the in-game menu hand to the game client.
class ClientMessageRecord : public brennix::network::CommunicatorListener {
public:
    explicit ClientMessageRecord(brennix::network::Network& network) : network(network)
    {
        network.getClientListeners().add(*this);
    }
    ~ClientMessageRecord() override { network.getClientListeners().remove(*this); }

    using brennix::network::CommunicatorListener::onMessage;
    void onMessage(const brennix::network::SetAnimationSpeedMessage& message) override
    {
        animationSpeeds.push_back(message.getSpeed());
    }
    void onMessage(const brennix::network::PauseTurnTimerMessage&) override { requests.push_back("pause"); }
    void onMessage(const brennix::network::UnpauseTurnTimerMessage&) override { requests.push_back("unpause"); }
    void onMessage(const brennix::network::SurrenderMessage&) override { requests.push_back("surrender"); }

    std::vector<float> animationSpeeds;
    std::vector<std::string> requests;

private:
    brennix::network::Network& network;
};

std::vector<std::string> itemNames(const ferun::gui::DropList& list)
{
    std::vector<std::string> names;
    const ferun::gui::List& items = *list.getList();
    for (std::uint32_t index = 0; index < items.getItemCount(); ++index) {
        names.push_back(items.getItem(index).getName());
    }
    return names;
}

std::string selected(const ferun::gui::DropList& list)
{
    return list.getSelectedItem() != nullptr ? list.getSelectedItem()->getName() : std::string();
}

} // namespace

// The keys of every screen, on the menu screen: the display's mode goes to full screen from
// either window and back to the ordinary window; the reload reads the English texts again and
// every resource whose file changed, and only those.
TEST_F(GameGUI, TheScreensKeysAlternateTheDisplayModeAndReloadTheTextsAndTheChangedFiles)
{
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    ferun::video::Display& display = application().getVideo()->getDisplay();
    ferun::input::Keyboard& keyboard = application().getInput()->getKeyboard();
    // The menu takes keys once nothing fades over it.
    ASSERT_TRUE(frameUntil(
        [] { return gui().getMenuScreen()->isShown() && gui().getStatusPanel()->getEffectModel() == nullptr; }, 30));
    const std::string full = configuration.get("Video/FullScreenResolution");
    const std::string mode = configuration.get("Video/DisplayMode");
    configuration.set("Video/FullScreenResolution", configuration.get("Video/WindowedResolution"));
    configuration.setInt("Video/DisplayMode", ferun::video::Display::windowedUndecorated);
    const std::int32_t enter = keyboard.getKey("Enter");
    for (const ferun::video::Display::Mode expected : {ferun::video::Display::fullScreen, ferun::video::Display::windowed}) {
        SCOPED_TRACE(expected);
        pressKey(enter, ferun::input::Keyboard::alt);
        EXPECT_EQ(configuration.getInt("Video/DisplayMode"), expected);
        EXPECT_EQ(display.getMode(), expected);
        frame();
    }
    EXPECT_EQ(display.getWindowSize().x, 800.0f);
    EXPECT_EQ(display.getWindowSize().y, 600.0f);
    configuration.set("Video/FullScreenResolution", full);
    configuration.set("Video/DisplayMode", mode);
    configuration.save();

    // A text changed in the table, and three files marked as written since they were read: a GUI
    // effect, a scene blueprint and the mixer's definition among the audio blueprints.
    ferun::core::Language& texts = application().getCore()->getLanguage();
    const std::string turn = texts.get("GUI/Turn", false);
    texts.set("GUI/Turn", "Edited");
    brennix::scene::Scene& scene = *application().getScene();
    ferun::audio::Audio& audio = *application().getAudio();
    ASSERT_FALSE(scene.getBlueprintManager().getAll().empty());
    ASSERT_NE(audio.getMixer().getBlueprint(), nullptr);
    const std::vector<ferun::core::Resource*> touched = {&gui().getEffectManager().get("FadeIn", false),
                                                         scene.getBlueprintManager().getAll().front(),
                                                         audio.getMixer().getBlueprint()};
    for (ferun::core::Resource* resource : touched) {
        resource->setLastWriteTime(resource->getLastWriteTime() - 1);
        ASSERT_TRUE(resource->isModified()) << resource->getName();
    }
    const std::int32_t r = keyboard.getKey("R");
    {
        ferun::test::LogCapture log;
        pressKey(r, ferun::input::Keyboard::control);
        EXPECT_TRUE(log.contains("Reloading modified resources ..."));
        EXPECT_TRUE(log.contains("Building resources ..."));
        EXPECT_TRUE(log.contains("Reloaded 3 resources: ")) << log.getText();
    }
    for (ferun::core::Resource* resource : touched) {
        EXPECT_FALSE(resource->isModified()) << resource->getName();
        EXPECT_TRUE(resource->isLoaded()) << resource->getName();
    }
    EXPECT_EQ(texts.get("GUI/Turn", false), turn);
    EXPECT_FALSE(gui().getStatusPanel()->isVisible());
    {
        ferun::test::LogCapture log;
        pressKey(r, ferun::input::Keyboard::control);
        EXPECT_TRUE(log.contains("Reloaded 0 resources: ")) << log.getText();
    }
}

TEST_F(GameGUI, TheSettingsScreenAppliesEachChangeAtOnceRestoresAPageOnlyWhenConfirmedAndOKWritesTheFile)
{
    using brennix::gui::SettingsHUD;
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    brennix::gui::menu::MainMenuHUD& mainMenu = *gui().getMenuScreen()->getMainMenuHUD();
    SettingsHUD& settings = *gui().getMenuScreen()->getSettingsHUD();
    StatusPanel& panel = *gui().getStatusPanel();
    ferun::audio::Mixer& mixer = application().getAudio()->getMixer();
    ferun::video::Display& display = application().getVideo()->getDisplay();
    ferun::input::Input& input = *application().getInput();
    const auto click = [](ferun::gui::ComponentListener& listener, ferun::gui::Component& button) {
        listener.onMessage(ferun::gui::ComponentClickedMessage(button));
    };
    const auto setting = [&settings](const std::string& name) -> SettingsHUD::Setting& {
        SettingsHUD::Setting* found = settings.findSetting(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    };

    // The main menu's entry opens the screen on the general page, each page from the stored keys.
    ASSERT_TRUE(frameUntil([&] { return mainMenu.isVisible(); }, 60));
    mainMenu.setVisible(false, false, false);
    mainMenu.setVisible(true, true, false);
    ASSERT_TRUE(mainMenu.getNavigationList()->findItem("settings")->isEnabled());
    configuration.set("Video/CloudShadows", "0.5");
    mainMenu.getNavigationList()->selectItem("settings", true);
    ASSERT_TRUE(settings.isVisible());
    EXPECT_FALSE(mainMenu.isVisible());
    EXPECT_EQ(settings.getReturnHUD(), &mainMenu);
    for (const char* page : {"Audio", "Controls", "General", "Network", "Video"}) {
        EXPECT_EQ(settings.findPage(page)->getContainer()->isVisible(), std::string(page) == "General") << page;
    }
    EXPECT_TRUE(setting("videoSettings.cloudShadowsCheckBox").checkBox->isChecked());
    EXPECT_EQ(setting("networkSettings.listenPortTextBox").textBox->getText(), configuration.get("Network/ListenPort"));

    // Each change goes into the configuration and the system that uses it at once.
    setting("audioSettings.masterVolumeSlider").slider->setValue(0.4, true);
    EXPECT_FLOAT_EQ(mixer.getVolume(""), 0.4f);
    EXPECT_DOUBLE_EQ(configuration.getDouble("Audio/MasterVolume"), 0.4);
    setting("audioSettings.musicVolumeSlider").slider->setValue(0.7, true);
    EXPECT_FLOAT_EQ(mixer.getVolume("Music"), 0.7f);
    setting("audioSettings.hrtfCheckBox").checkBox->setChecked(true, true);
    EXPECT_TRUE(mixer.getHRTF());
    EXPECT_EQ(configuration.get("Audio/HRTF"), "1");
    setting("generalSettings.showPerformanceCheckBox").checkBox->setChecked(true, true);
    EXPECT_TRUE(gui().getStatisticsLabel()->isVisible());
    setting("generalSettings.showPerformanceCheckBox").checkBox->setChecked(false, true);
    EXPECT_FALSE(gui().getStatisticsLabel()->isVisible());
    setting("videoSettings.brightnessSlider").slider->setValue(0.8, true);
    EXPECT_FLOAT_EQ(display.getBrightness(), 0.8f);
    // A frame-rate cap is the fraction times the slider's factor; the GUI takes it whole.
    ferun::gui::Slider& cap = *setting("videoSettings.maxFocusedTickrateSlider").slider;
    cap.setValue(61.0 / cap.getValueFactor(), true);
    EXPECT_EQ(gui().getMaxFocusedTickrate(), 61u);
    EXPECT_DOUBLE_EQ(std::round(configuration.getDouble("Video/MaxFocusedTickrate")), 61.0);

    // The modes offered fit both the screens' layouts (from 1024 wide and 720 high) and the
    // desktop (here 1280 x 1024); the desktop's own is offered whatever its size.
    const ferun::video::WindowSystem::VideoMode& desktop = display.getDesktopMode();
    ASSERT_EQ(desktop.width, 1280);
    ASSERT_EQ(desktop.height, 1024);
    for (const auto& [width, height] :
         {std::pair{1280, 600}, {1024, 768}, {1280, 720}, {1600, 600}, {1366, 768}, {1600, 1200}, {800, 600}}) {
        display.addResolution(ferun::video::Display::Resolution(static_cast<float>(width), static_cast<float>(height)));
    }
    settings.getVideoSettings().fillDropLists();
    settings.getVideoSettings().refresh(false);
    ferun::gui::DropList& resolutions = *setting("videoSettings.resolutionDropList").dropList;
    const std::vector<std::string> offered = itemNames(resolutions);
    for (const char* expected : {"1024x768", "1280x720", "1280x1024"}) {
        EXPECT_NE(std::find(offered.begin(), offered.end(), expected), offered.end()) << expected;
    }
    for (const char* refused : {"1280x600", "1600x600", "1366x768", "1600x1200", "800x600"}) {
        EXPECT_EQ(std::find(offered.begin(), offered.end(), refused), offered.end()) << refused;
    }
    struct OfferCase {
        int width, height, desktopWidth, desktopHeight;
        bool offered;
    };
    for (const OfferCase& offer : std::initializer_list<OfferCase>{
             {1024, 768, 1024, 768, true}, {1366, 768, 1024, 768, false}, {1280, 720, 1024, 768, false},
             {800, 600, 800, 600, true}, {640, 480, 800, 600, false}, {1024, 720, 1920, 1080, true},
             {1152, 648, 1920, 1080, false}, {1920, 1080, 1920, 1080, true}, {2560, 1440, 1920, 1080, false}}) {
        EXPECT_EQ(SettingsHUD::isOfferedResolution(static_cast<float>(offer.width), static_cast<float>(offer.height),
                                                   offer.desktopWidth, offer.desktopHeight),
                  offer.offered)
            << offer.width << "x" << offer.height << " on " << offer.desktopWidth << "x" << offer.desktopHeight;
    }
    // Choosing one stores it for the current mode, recreates the window and lets the GUI scale
    // itself again; another mode brings its own stored resolution, and a stored one the list does
    // not offer selects nothing.
    ASSERT_EQ(display.getMode(), ferun::video::Display::windowed);
    const std::string fullScreen = configuration.get("Video/FullScreenResolution");
    const std::string windowed = configuration.get("Video/WindowedResolution");
    configuration.set("Video/GUIScale", "1.5");
    resolutions.selectItem("1280x720", true);
    EXPECT_EQ(configuration.get("Video/WindowedResolution"), "1280x720");
    EXPECT_EQ(configuration.get("Video/FullScreenResolution"), fullScreen);
    EXPECT_EQ(display.getWindowSize().x, 1280);
    EXPECT_EQ(configuration.get("Video/GUIScale"), "1");
    EXPECT_EQ(selected(*setting("videoSettings.guiScaleDropList").dropList), "1");
    resolutions.selectItem(static_cast<ferun::gui::ListItem*>(nullptr), false);
    ferun::gui::DropList& modes = *setting("videoSettings.displayModeDropList").dropList;
    modes.selectItem("2", true);
    EXPECT_EQ(display.getMode(), ferun::video::Display::windowedUndecorated);
    EXPECT_EQ(configuration.get("Video/DisplayMode"), "2");
    EXPECT_EQ(selected(resolutions), "1280x720");
    configuration.set("Video/WindowedResolution", windowed);
    modes.selectItem("1", true);
    EXPECT_EQ(display.getMode(), ferun::video::Display::windowed);
    EXPECT_EQ(display.getWindowSize().x, ferun::video::Display::Resolution::parse(windowed)->x);
    EXPECT_EQ(selected(resolutions), "");
    // A stored window larger than the desktop opens at the desktop's work area: the list shows
    // that size, and the setting keeps what was stored until the player chooses.
    configuration.set("Video/WindowedResolution", "1600x1200");
    modes.selectItem("2", true);
    modes.selectItem("1", true);
    EXPECT_EQ(display.getViewportSize().toString(), "1280x1024");
    EXPECT_EQ(selected(resolutions), "1280x1024");
    EXPECT_EQ(configuration.get("Video/WindowedResolution"), "1600x1200");
    configuration.set("Video/WindowedResolution", windowed);
    modes.selectItem("2", true);
    modes.selectItem("1", true);
    ASSERT_EQ(display.getWindowSize().x, ferun::video::Display::Resolution::parse(windowed)->x);
    // A new filtering level reaches the samplers, which are made again at the textures' next use.
    ferun::gui::DropList& anisotropy = *setting("videoSettings.anisotropicFilteringDropList").dropList;
    ASSERT_EQ(selected(anisotropy), "4");
    anisotropy.selectItem("8", true);
    EXPECT_FLOAT_EQ(application().getVideo()->getTextureManager().getMaxAnisotropy(), 8.0f);
    EXPECT_EQ(configuration.get("Video/AnisotropicFiltering"), "8");
    anisotropy.selectItem("4", true);
    // A scale no entry names gets one of its own on the next showing.
    configuration.set("Video/GUIScale", "1.1");
    settings.getVideoSettings().refresh(false);
    EXPECT_EQ(selected(*setting("videoSettings.guiScaleDropList").dropList), "1.1");
    configuration.set("Video/GUIScale", "-1");
    gui().applyGUIScale();

    // The categories show one page at a time; the controls page has a row per control, in order.
    settings.getCategoryList()->selectItem("Controls", true);
    EXPECT_TRUE(settings.getControlsSettings().getContainer()->isVisible());
    EXPECT_FALSE(settings.getGeneralSettings().getContainer()->isVisible());
    ferun::input::ControlManager& controls = input.getControlManager();
    const std::vector<ferun::gui::Component*>& rows =
        settings.getControlsSettings().getScrollableContainer()->getScrollableContent()->getChildren();
    ASSERT_EQ(rows.size(), controls.getAll().size());
    EXPECT_EQ(static_cast<brennix::gui::ControlContainer*>(rows.front())->getControl()->getName(), "Controls/Cancel");
    EXPECT_EQ(static_cast<brennix::gui::ControlContainer*>(rows.back())->getControl()->getName(), "Controls/UnitItem9");

    // A capture waits through a modifier's press and takes the next key with the held modifiers.
    const auto row = [&](const char* name) -> brennix::gui::ControlContainer& {
        return settings.getControlsSettings().getRow(*controls.find(name));
    };
    const auto key = [&](const char* name, std::int32_t type, std::int32_t mods) {
        ferun::input::Event event;
        event.type = type;
        event.key = input.getKeyboard().getKey(name);
        event.mods = mods;
        dispatch(event);
    };
    // The prompt takes input once its fade-in is over. Only the effects advance: frames would
    // also play the menu's clip, whose texture updates the suite's undrawn frames pile up.
    const auto prompted = [&] {
        for (int step = 0; step < 30 && !panel.isShown(); ++step) {
            gui().getEffectManager().update(0.1);
        }
        return panel.isShown();
    };
    brennix::gui::ControlContainer& quickSave = row("Controls/QuickSave");
    click(quickSave, *quickSave.getBindingButtons()[0]);
    ASSERT_TRUE(prompted());
    key("LeftControl", ferun::input::Event::KeyPressed, ferun::input::Keyboard::control);
    EXPECT_EQ(configuration.get("Controls/QuickSave"), "F5");
    key("F6", ferun::input::Event::KeyPressed, ferun::input::Keyboard::control);
    EXPECT_EQ(configuration.get("Controls/QuickSave"), "Control+F6");
    EXPECT_FALSE(panel.isVisible());
    EXPECT_NE(caption(quickSave.getBindingButtons()[0]->getLabel()).find(" + F6"), std::string::npos);
    key("LeftControl", ferun::input::Event::KeyReleased, 0);

    // An input another action holds is taken from it, and the player is told which one.
    brennix::gui::ControlContainer& quickLoad = row("Controls/QuickLoad");
    quickLoad.onMessage(ferun::gui::ComponentMiddlePressedMessage(*quickLoad.getBindingButtons()[0]));
    ASSERT_TRUE(prompted());
    key("F6", ferun::input::Event::KeyPressed, ferun::input::Keyboard::control);
    EXPECT_EQ(configuration.get("Controls/QuickLoad"), "F9 Control+F6");
    EXPECT_EQ(configuration.get("Controls/QuickSave"), "");
    ASSERT_EQ(quickSave.getBindingButtons().size(), 1u);
    EXPECT_EQ(caption(quickSave.getBindingButtons()[0]->getLabel()), "");
    ASSERT_TRUE(panel.isVisible());
    EXPECT_NE(caption(panel.getInfoLabel()).find("Quick save"), std::string::npos) << caption(panel.getInfoLabel());
    click(panel, *panel.getOKButton());
    // A right click removes at once; the shared confirmation keeps what the chat holds.
    quickLoad.onMessage(ferun::gui::ComponentRightPressedMessage(*quickLoad.getBindingButtons()[0]));
    EXPECT_EQ(configuration.get("Controls/QuickLoad"), "Control+F6");
    brennix::gui::ControlContainer& ok = row("Controls/OK");
    ok.onMessage(ferun::gui::ComponentMiddlePressedMessage(*ok.getBindingButtons()[0]));
    ASSERT_TRUE(prompted());
    key("Tab", ferun::input::Event::KeyPressed, 0);
    EXPECT_EQ(configuration.get("Controls/OK"), "Enter KPEnter Space Tab");
    EXPECT_EQ(configuration.get("Controls/SelectNext"), "Tab");
    EXPECT_FALSE(panel.isVisible());

    // A mouse button is captured with the modifiers held.
    brennix::gui::ControlContainer& toggleHUD = row("Controls/ToggleHUD");
    click(toggleHUD, *toggleHUD.getBindingButtons()[0]);
    ASSERT_TRUE(prompted());
    ferun::input::Event press;
    press.type = ferun::input::Event::ButtonPressed;
    press.button = 1;
    press.mods = ferun::input::Keyboard::control;
    dispatch(press);
    EXPECT_EQ(configuration.get("Controls/ToggleHUD"), "Control+MouseRight");

    // Restoring asks first: cancel keeps every value, OK resets the page's whole section and
    // applies it again as if each control had been set.
    click(settings, *settings.getAudioSettings().getRestoreDefaultsButton());
    ASSERT_TRUE(panel.isVisible());
    EXPECT_NE(caption(panel.getInfoLabel()).find("default audio settings"), std::string::npos) << caption(panel.getInfoLabel());
    click(panel, *panel.getCancelButton());
    EXPECT_DOUBLE_EQ(configuration.getDouble("Audio/MasterVolume"), 0.4);
    configuration.set("Audio/VoiceVolume", "0.1");
    click(settings, *settings.getAudioSettings().getRestoreDefaultsButton());
    click(panel, *panel.getOKButton());
    EXPECT_DOUBLE_EQ(configuration.getDouble("Audio/MasterVolume"), 1.0);
    EXPECT_EQ(configuration.get("Audio/VoiceVolume"), "1.0");
    EXPECT_FLOAT_EQ(mixer.getVolume(""), 1.0f);
    EXPECT_FLOAT_EQ(mixer.getVolume("Music"), 0.25f);
    EXPECT_FALSE(mixer.getHRTF());
    configuration.set("Network/ListenPort", "7000");
    for (const char* page : {"Controls", "Network"}) {
        click(settings, *settings.findPage(page)->getRestoreDefaultsButton());
        click(panel, *panel.getOKButton());
    }
    EXPECT_EQ(configuration.get("Controls/QuickSave"), "F5");
    EXPECT_EQ(configuration.get("Controls/OK"), "Enter KPEnter Space");
    EXPECT_EQ(controls.find("Controls/QuickLoad")->getBindings().size(), 1u);
    EXPECT_EQ(caption(quickSave.getBindingButtons()[0]->getLabel()), "F5");
    EXPECT_EQ(setting("networkSettings.listenPortTextBox").textBox->getText(), "6120");
    setting("videoSettings.brightnessSlider").slider->setValue(0.5, true);

    // OK writes the file, logs every entry (the crash reporter keeps the player's name and the
    // remote host out of a report), tells the session the animation speed and shows the menu.
    ClientMessageRecord record(*application().getNetwork());
    configuration.set("General/UserName", "Alice Liddell");
    configuration.set("Network/RemoteAddress", "203.0.113.57");
    setting("generalSettings.animationSpeedSlider").slider->setValue(0.75, true);
    std::string written;
    {
        ferun::test::LogCapture log;
        click(settings, *settings.getOKButton());
        written = log.getText();
    }
    EXPECT_NE(ferun::test::readFile(configuration.getPath()).find("203.0.113.57"), std::string::npos);
    EXPECT_NE(written.find("General/UserName: Alice Liddell"), std::string::npos);
    EXPECT_NE(written.find("Network/RemoteAddress: 203.0.113.57"), std::string::npos);
    faultcourier::Redactor(started->getDocuments(), "Alice Liddell").redact(written);
    EXPECT_EQ(written.find("Alice"), std::string::npos) << written;
    EXPECT_EQ(written.find("203.0.113.57"), std::string::npos);
    EXPECT_NE(written.find("Network/RemoteAddress: 203.0.113.XXX"), std::string::npos);
    EXPECT_EQ(record.animationSpeeds, std::vector<float>{0.75f});
    EXPECT_FALSE(settings.isVisible());
    EXPECT_TRUE(mainMenu.isVisible());
    setting("generalSettings.animationSpeedSlider").slider->setValue(0.5, true);
    configuration.set("Network/RemoteAddress", "127.0.0.1");
}

TEST_F(GameGUI, ANewGameGoesThroughTheLoadScreenToTheWorldScreenAndTurnsCanBeEnded)
{
    brennix::gui::menu::MenuScreen& menu = *gui().getMenuScreen();
    brennix::gui::world::WorldScreen& worldScreen = *gui().getWorldScreen();
    useSmallGame();
    menu.startNewGame();
    EXPECT_TRUE(gui().getLoadScreen()->isVisible());
    ASSERT_TRUE(frameUntil(
        [&] { return worldScreen.isVisible() && worldScreen.isInteractive() && !gui().getLoadScreen()->isVisible(); },
        600));
    EXPECT_FALSE(menu.isVisible());
    ASSERT_TRUE(world().isGameLoaded());
    EXPECT_EQ(world().getWorldParameters().getTurn(), 1u);

    brennix::gui::world::WorldHUD& hud = *worldScreen.getWorldHUD();
    EXPECT_TRUE(hud.isVisible());
    EndTurnButton& button = *hud.getEndTurnButton();
    EXPECT_EQ(caption(hud.getTopBar()->getTurnLabel()), "Turn 1");
    EXPECT_EQ(hud.getTopBar()->getShownPlayer(), &world().getControlledPlayer());
    EXPECT_FALSE(caption(hud.getTopBar()->getResourcesLabel()).empty());

    // The button leads through the units that need orders; the forced end ends the turn anyway.
    brennix::world::Player& player = world().getControlledPlayer();
    const std::size_t needing = player.getUnitsNeedingOrders().size();
    if (needing > 0) {
        EXPECT_EQ(button.getState(), EndTurnButton::State::OrderUnits);
        EXPECT_EQ(caption(button.getLabel()), "Order units (" + std::to_string(needing) + ")");
        button.onMessage(ferun::gui::ComponentClickedMessage(button));
        EXPECT_NE(worldScreen.getSelectionController().getSelectedUnit(), nullptr);
        EXPECT_EQ(button.getState(), EndTurnButton::State::SkipUnit);
    }
    // Control+Space, the force-end-turn button's key, reaches it through the screens.
    pressKey(32, ferun::input::Keyboard::control);
    EXPECT_TRUE(player.isTurnEnded());
    EXPECT_EQ(button.getState(), EndTurnButton::State::Waiting);
    EXPECT_EQ(caption(button.getLabel()), "Please wait");
    EXPECT_FALSE(button.isEnabled());

    // The computer players take their turn while frames go on; the next turn starts for us.
    bool bannerShown = false;
    ASSERT_TRUE(frameUntil(
        [&] {
            bannerShown = bannerShown || hud.getProcessingContainer()->isVisible();
            return world().getWorldParameters().getTurn() == 2 && world().getControlledPlayer().canAct();
        },
        600));
    EXPECT_TRUE(bannerShown);
    EXPECT_FALSE(hud.getProcessingContainer()->isVisible());
    EXPECT_EQ(caption(hud.getTopBar()->getTurnLabel()), "Turn 2");
    EXPECT_FALSE(world().getControlledPlayer().isTurnEnded());
    EXPECT_NE(button.getState(), EndTurnButton::State::Waiting);
    EXPECT_TRUE(button.isEnabled());

    // The statistics of the one turn played draw each player's line level across the chart.
    brennix::gui::world::StatsPanel& stats = *hud.getStatsPanel();
    stats.setVisible(true, true, false);
    ASSERT_TRUE(frameUntil([&] { return stats.getChart()->getSize().x > 0.0f; }, 10));
    brennix::gui::world::Chart& chart = *stats.getChart();
    ASSERT_GT(chart.getSeriesCount(), 0u);
    // The vertices for the laid-out chart, as its next drawing makes them.
    chart.refresh();
    const std::vector<float>& vertices = chart.getVertices();
    ASSERT_EQ(vertices.size(), chart.getSeriesCount() * 2 * brennix::gui::world::Chart::floatsPerPoint);
    for (std::size_t series = 0; series < chart.getSeriesCount(); ++series) {
        const std::size_t first = series * 2 * brennix::gui::world::Chart::floatsPerPoint;
        const std::size_t last = first + brennix::gui::world::Chart::floatsPerPoint;
        EXPECT_EQ(vertices[first], 0.0f) << series;
        EXPECT_EQ(vertices[last], chart.getSize().x) << series;
        EXPECT_EQ(vertices[first + 1], vertices[last + 1]) << series;
    }
    stats.setVisible(false, true, false);

    // Back to the menu: nothing of the game is left.
    worldScreen.returnToMenu();
    ASSERT_TRUE(frameUntil([&] { return !worldScreen.isReturningToMenu(); }, 60));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(worldScreen.isVisible());
    EXPECT_FALSE(world().isGameLoaded());
    EXPECT_EQ(world().getPlayerManager().getAll().size(), 0u);
    EXPECT_EQ(world().getUnitManager().getAll().size(), 0u);
    EXPECT_EQ(worldScreen.getSelectionController().getSelectedUnit(), nullptr);
}

namespace {

// The ground's colours are greens, sands and greys lit from above: red and green above blue.
bool isTerrain(const std::uint8_t* pixel) { return pixel[0] + pixel[1] > 2 * pixel[2] + 20; }

} // namespace

// The world screen draws the map under the HUD; its camera controllers move the map's camera
// from the keys, the wheel and a drag.
TEST_F(GameGUI, TheWorldScreenShowsTheMapUnderTheHUDAndItsControllersMoveTheCamera)
{
    startGame();
    brennix::gui::world::WorldScreen& worldScreen = *gui().getWorldScreen();
    brennix::gui::world::WorldHUD& hud = *worldScreen.getWorldHUD();
    brennix::scene::CameraManager& camera = application().getScene()->getCameraManager();
    ASSERT_TRUE(gui().isSceneShown());
    // The whole map revealed and the depth fog off, so that the ground shows everywhere; the
    // fog of war has faded in on what the player knows, as after the game's first second.
    world().getControlledPlayer().setFogOfWar(false);
    world().getControlledPlayer().updateVisibility();
    application().getCore()->getConfiguration().set("Video/DepthFog", "0");
    application().getScene()->applySettings();
    application().getScene()->getPostEffects().getFogOfWar().update(1.0);
    brennix::scene::Minimap& minimap = *application().getScene()->getMinimap();
    minimap.update(0);
    {
        ferun::test::LogCapture log;
        hud.setVisible(false, false, false);
        const std::vector<std::uint8_t> map = drawFrame();
        hud.setVisible(true, false, false);
        const std::vector<std::uint8_t> withHUD = drawFrame();
        // The minimap panel's image shows the minimap's picture, drawn at the image's size: with the
        // whole map known, the terrain fills it.
        const ferun::gui::Image& minimapImage = *hud.getMinimapPanel()->getImage();
        ASSERT_EQ(minimapImage.getTexture(), &minimap.getTexture());
        ferun::video::Texture& minimapTexture = minimap.getTexture();
        minimapTexture.setPixelsFromImage();
        const std::vector<std::uint8_t> minimapPixels = std::move(minimapTexture.getPixels());
        minimapTexture.getPixels().clear();
        const int minimapWidth = int(minimapTexture.getSize().x);
        const int minimapHeight = int(minimapTexture.getSize().y);
        EXPECT_EQ(minimapWidth, int(minimapImage.getSize().x));
        EXPECT_EQ(minimapHeight, int(minimapImage.getSize().y));
        std::size_t known = 0;
        std::size_t middle = 0;
        for (int y = minimapHeight / 8; y < minimapHeight * 7 / 8; ++y) {
            for (int x = minimapWidth / 8; x < minimapWidth * 7 / 8; ++x) {
                const std::size_t index = std::size_t(y) * std::size_t(minimapWidth) + std::size_t(x);
                const std::uint8_t* texel = &minimapPixels[index * 4];
                ++middle;
                known += texel[0] + texel[1] + texel[2] > 30 ? 1 : 0;
            }
        }
        EXPECT_GT(known, middle * 9 / 10) << known << " of " << middle;
        ASSERT_EQ(map.size(), withHUD.size());
        const std::size_t count = map.size() / 4;
        std::size_t terrain = 0;
        std::size_t terrainUnderHUD = 0;
        std::size_t covered = 0;
        std::set<std::uint32_t> colors;
        for (std::size_t index = 0; index < map.size(); index += 4) {
            terrain += isTerrain(&map[index]) ? 1 : 0;
            terrainUnderHUD += isTerrain(&withHUD[index]) ? 1 : 0;
            covered += std::memcmp(&map[index], &withHUD[index], 3) != 0 ? 1 : 0;
            colors.insert(std::uint32_t(map[index]) << 16 | std::uint32_t(map[index + 1]) << 8 | map[index + 2]);
        }
        // Black behind the HUD until the map was drawn; now the ground fills most of the window,
        // the HUD's panels lie over a small part of it and the rest is the same map.
        EXPECT_GT(terrain, count * 6 / 10) << terrain << " of " << count;
        EXPECT_GT(colors.size(), 50u);
        EXPECT_GT(covered, count / 1000) << covered << " of " << count;
        EXPECT_LT(covered, count / 3) << covered << " of " << count;
        EXPECT_GT(terrainUnderHUD, count / 2) << terrainUnderHUD << " of " << count;
        EXPECT_TRUE(ferun::test::getValidationReports(log).empty());
    }
    // The suite's game goes on as it was.
    world().getControlledPlayer().setFogOfWar(true);
    world().getControlledPlayer().updateVisibility();
    application().getCore()->getConfiguration().set("Video/DepthFog", "1");
    application().getScene()->applySettings();
    // The revealed map met the other players, whose report took the camera to them and stands in
    // the middle of the map: the report goes, and the scrolls below start with the camera at rest
    // where it was going.
    hud.getReportPanel()->dismissAllReports();
    camera.moveTo(camera.getDestination(), 0);
    ASSERT_TRUE(frameUntil([&] { return camera.getLookAt() == camera.getDestination(); }, 30));

    // The wheel over the map (not over a panel): a notch is 0.2 of zoom, within [0.2, 1].
    dispatchMouse(ferun::input::Event::CursorMoved, 400, 300);
    for (const auto& [notches, zoom] : {std::pair{1.0f, 0.4}, std::pair{-5.0f, 1.0}, std::pair{1.0f, 0.8},
                                        std::pair{10.0f, 0.2}}) {
        dispatchMouse(ferun::input::Event::Scrolled, 400, 300, -1, notches);
        EXPECT_NEAR(camera.getTargetZoom(), zoom, 1e-9) << notches;
    }
    // With Control held the wheel turns the day instead, a fiftieth a notch: the setting keeps
    // up to two days (the slider and the fixed time read it modulo one), the scene shows the
    // time of the day; the zoom stays.
    {
        brennix::scene::Environment& environment = *application().getScene()->getEnvironment();
        ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
        const std::string fixedAt = configuration.get("Video/FixedTimeOfDayAt");
        const double zoom = camera.getTargetZoom();
        struct Case {
            float from;
            float notches;
            double stored;
            float shown;
        };
        for (const Case& turn : {Case{0.01f, -1, 1.99, 0.99f}, Case{0.99f, 1, 1.01, 0.01f}, Case{0.5f, 5, 0.6, 0.6f}}) {
            environment.setTimeOfDay(turn.from);
            application().getInput()->getKeyboard().setMods(ferun::input::Keyboard::control);
            dispatchMouse(ferun::input::Event::Scrolled, 400, 300, -1, turn.notches);
            application().getInput()->getKeyboard().setMods(0);
            EXPECT_NEAR(configuration.getDouble("Video/FixedTimeOfDayAt"), turn.stored, 1e-6) << turn.from;
            EXPECT_NEAR(environment.getTimeOfDay(), turn.shown, 1e-5) << turn.from;
            EXPECT_EQ(camera.getTargetZoom(), zoom);
        }
        configuration.set("Video/FixedTimeOfDayAt", fixedAt);
    }

    // Two keys held: each release lets go of its own input; the camera scrolls meanwhile.
    const ferun::core::Vector before = camera.getLookAt();
    dispatchKey("ArrowLeft", ferun::input::Event::KeyPressed);
    dispatchKey("ArrowDown", ferun::input::Event::KeyPressed);
    EXPECT_EQ(camera.getKeyInputs().left, 1.0);
    EXPECT_EQ(camera.getKeyInputs().down, 1.0);
    dispatchKey("ArrowDown", ferun::input::Event::KeyReleased);
    EXPECT_EQ(camera.getKeyInputs().left, 1.0);
    EXPECT_EQ(camera.getKeyInputs().down, 0.0);
    for (int step = 0; step < 5; ++step) {
        frame(0.05);
    }
    EXPECT_LT(camera.getLookAt().x, before.x);
    EXPECT_EQ(camera.getLookAt().y, before.y);
    // Behind a hidden HUD every scroll input is let go of.
    camera.getEdgeInputs().up = 1.0;
    hud.setVisible(false, false, false);
    dispatchKey("ArrowUp", ferun::input::Event::KeyPressed);
    EXPECT_EQ(camera.getKeyInputs().left, 0.0);
    EXPECT_EQ(camera.getKeyInputs().up, 0.0);
    EXPECT_EQ(camera.getEdgeInputs().up, 0.0);
    hud.setVisible(true, false, false);
    dispatchKey("ArrowUp", ferun::input::Event::KeyReleased);

    // The window's edge scrolls nothing in a window.
    dispatchMouse(ferun::input::Event::CursorMoved, 0, 0);
    EXPECT_EQ(camera.getEdgeInputs().left, 0.0);
    EXPECT_EQ(camera.getEdgeInputs().up, 0.0);

    // A wobble of a few pixels stays a click; a longer drag moves the camera against the cursor
    // and the release ends no click (on the map in the middle, clear of the HUD's columns).
    brennix::gui::world::MouseDragScrollController& drag = worldScreen.getMouseDragScrollController();
    dispatchMouse(ferun::input::Event::CursorMoved, 460, 300);
    dispatchMouse(ferun::input::Event::ButtonPressed, 460, 300, 0);
    EXPECT_TRUE(drag.isDragging());
    EXPECT_TRUE(camera.isButtonDown());
    EXPECT_FALSE(hud.isInteractive());
    dispatchMouse(ferun::input::Event::CursorMoved, 464, 300);
    EXPECT_FLOAT_EQ(drag.getDragDistance(), 4);
    const float grabbed = camera.getDestination().x;
    dispatchMouse(ferun::input::Event::CursorMoved, 364, 300);
    EXPECT_GT(drag.getDragDistance(), 8);
    EXPECT_GT(camera.getDestination().x, grabbed);
    worldScreen.getSelectionController().setPressed(true, false);
    dispatchMouse(ferun::input::Event::ButtonReleased, 364, 300, 0);
    EXPECT_FALSE(drag.isDragging());
    EXPECT_FALSE(camera.isButtonDown());
    EXPECT_TRUE(hud.isInteractive());
    EXPECT_FALSE(worldScreen.getSelectionController().isPressed());

    // In full screen the cursor within 4 pixels of an edge scrolls the map that way, at
    // "General/ScrollSpeed" of 4000 map units a second (an acceleration of 1 follows the input
    // at once); away from the edges the scrolling stops, and a change of the display's mode lets
    // go of the edges.
    {
        ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
        const std::string speed = configuration.get("General/ScrollSpeed");
        const std::string acceleration = configuration.get("General/ScrollAcceleration");
        configuration.set("General/ScrollSpeed", "0.25");
        configuration.set("General/ScrollAcceleration", "1");
        ferun::video::Display& display = application().getVideo()->getDisplay();
        ASSERT_EQ(display.getMode(), ferun::video::Display::windowed);
        const ferun::video::Display::Resolution window = display.getWindowSize();
        display.setDisplayMode(ferun::video::Display::fullScreen, window);
        ASSERT_EQ(display.getMode(), ferun::video::Display::fullScreen);
        frame();
        const float width = display.getViewportSize().x;
        const float height = display.getViewportSize().y;
        const struct {
            float x;
            float y;
            // Left, up, right, down.
            std::array<double, 4> edges;
        } cursors[] = {
            {3, 300, {1, 0, 0, 0}},
            {4, 301, {0, 0, 0, 0}},
            {400, 3, {0, 1, 0, 0}},
            {401, 4, {0, 0, 0, 0}},
            {width - 4, 300, {0, 0, 1, 0}},
            {width - 5, 300, {0, 0, 0, 0}},
            {400, height - 4, {0, 0, 0, 1}},
            {400, height - 5, {0, 0, 0, 0}},
            {0, 0, {1, 1, 0, 0}},
            {width - 1, height - 1, {0, 0, 1, 1}},
        };
        for (const auto& cursor : cursors) {
            dispatchMouse(ferun::input::Event::CursorMoved, cursor.x, cursor.y);
            const brennix::scene::CameraManager::ScrollInputs& edges = camera.getEdgeInputs();
            EXPECT_EQ((std::array<double, 4>{edges.left, edges.up, edges.right, edges.down}), cursor.edges)
                << cursor.x << ", " << cursor.y;
        }
        // From the middle of the map, so that no bound stops the scroll.
        camera.moveTo(ferun::core::Vector(1e9f, 1e9f, 0, 1), 0);
        const ferun::core::Vector highest = camera.getDestination();
        camera.moveTo(ferun::core::Vector(-1e9f, -1e9f, 0, 1), 0);
        const ferun::core::Vector lowest = camera.getDestination();
        camera.moveTo((highest + lowest) * 0.5f, 0);
        dispatchMouse(ferun::input::Event::CursorMoved, 400, 300);
        frame(0.05);
        ASSERT_TRUE(frameUntil([&] { return camera.getLookAt() == camera.getDestination(); }, 30));
        const struct {
            float x;
            float y;
            // Map units a frame of 0.05 seconds.
            float dx;
            float dy;
        } scrolls[] = {
            {1, 300, -50, 0},
            {width - 2, 2, 50, 50},
            {400, height - 1, 0, -50},
            {400, 300, 0, 0},
        };
        for (const auto& scroll : scrolls) {
            dispatchMouse(ferun::input::Event::CursorMoved, scroll.x, scroll.y);
            const ferun::core::Vector start = camera.getLookAt();
            for (int step = 0; step < 4; ++step) {
                frame(0.05);
            }
            EXPECT_NEAR(camera.getLookAt().x - start.x, 4 * scroll.dx, 0.5) << scroll.x << ", " << scroll.y;
            EXPECT_NEAR(camera.getLookAt().y - start.y, 4 * scroll.dy, 0.5) << scroll.x << ", " << scroll.y;
        }
        dispatchMouse(ferun::input::Event::CursorMoved, 2, 300);
        EXPECT_EQ(camera.getEdgeInputs().left, 1.0);
        display.setDisplayMode(ferun::video::Display::windowed, window);
        EXPECT_EQ(camera.getEdgeInputs().left, 0.0);
        // Back in the window the edge scrolls nothing again.
        dispatchMouse(ferun::input::Event::CursorMoved, 1, 300);
        EXPECT_EQ(camera.getEdgeInputs().left, 0.0);
        frame();
        configuration.set("General/ScrollSpeed", speed);
        configuration.set("General/ScrollAcceleration", acceleration);
    }

    leaveGame();
}

namespace {

// The tile's centre on the ground, in display pixels through the scene's camera; raised ground
// meets the cursor's ray a little off it, so the nearest point around it whose ray ends on the
// tile is taken. Empty when no point near the centre lands on the tile.
std::optional<ferun::core::Vector> displayPointOf(brennix::scene::Scene& scene, brennix::world::World& world,
                                                  const brennix::world::Tile& tile)
{
    const ferun::core::Vector projected =
        scene.getSceneCamera().project(scene.getGround().getPosition(tile.getPosition()));
    brennix::scene::ScreenProjection& projection = scene.getScreenProjection();
    const auto lands = [&](const ferun::core::Vector& point) {
        projection.update(point);
        return world.getTileManager().getTileAt(projection.getGroundPoint(0.0f)) == &tile;
    };
    for (int radius = 0; radius <= 24; radius += 4) {
        for (int dy = -radius; dy <= radius; dy += 4) {
            for (int dx = -radius; dx <= radius; dx += 4) {
                const ferun::core::Vector point(std::round(projected.x) + dx, std::round(projected.y) + dy, 0, 1);
                if (lands(point)) {
                    return point;
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace

// The player's own mouse on the map, through the X server as a real one: a left click on a unit
// selects it, a right click on a tile it can reach this turn shows the movement line and sends it
// there, and clicks on the HUD's end-turn button lead through what is left until the turn ends.
TEST_F(GameGUI, APlayersClicksSelectAUnitMoveItToATileAndEndTheTurnWithTheButton)
{
    startGame();
    // The window's frames take the X server's events as the main loop takes them.
    brennix::test::WindowPointer pointer(*started, [] {
        frame();
        gui().rearrange();
    });
    ASSERT_TRUE(pointer.isReady());
    brennix::gui::world::WorldScreen& worldScreen = *gui().getWorldScreen();
    brennix::gui::world::WorldHUD& hud = *worldScreen.getWorldHUD();
    brennix::gui::world::SelectionController& controller = worldScreen.getSelectionController();
    brennix::scene::Scene& scene = *application().getScene();
    brennix::scene::overlay::Overlay& marks = scene.getOverlay();
    brennix::world::Player& player = world().getControlledPlayer();
    // The computer players think first and the world stands still until they are done.
    ASSERT_TRUE(frameUntil([&] { return !world().getAI().isRunning() && !player.isVisibilityOutOfDate(); }, 600));
    controller.deselect();


    // One of the player's units that can move this turn, the map's camera over it.
    brennix::world::Unit* unit = nullptr;
    for (brennix::world::Unit* candidate : world().getUnitManager().getAll()) {
        if (&candidate->getOwner() == &player && !candidate->isHeadquarters() && !candidate->isImmobile() &&
            candidate->getActionPoints() > 0.0 && candidate->isSelectable()) {
            unit = candidate;
            break;
        }
    }
    ASSERT_NE(unit, nullptr);
    brennix::world::Tile& start = *unit->findTile();
    scene.getCameraManager().moveTo(start.getPosition(), 0.0);
    for (int step = 0; step < 3; ++step) {
        pointer.inputFrame();
    }
    const double scale = gui().getScale();
    // Well inside the window, away from the HUD's bars and panels and off every overlay widget.
    const auto isClickable = [&](const ferun::core::Vector& at) {
        return at.x > 120 && at.x < 680 && at.y > 120 && at.y < 440 &&
               !brennix::gui::PlayReport::isUnderOverlayWidget(*hud.getOverlay(),
                                                               ferun::core::Vector(at.x / scale, at.y / scale, 0, 1));
    };
    const std::optional<ferun::core::Vector> unitPoint = displayPointOf(scene, world(), start);
    ASSERT_TRUE(unitPoint.has_value()) << start.getPositionKey();

    // The left click selects it: the circle and its movement area show.
    ASSERT_TRUE(pointer.pointAt(*unitPoint));
    EXPECT_EQ(controller.getHoveredTile(), &start);
    ASSERT_TRUE(pointer.click(1, 0));
    ASSERT_EQ(controller.getSelectedUnit(), unit) << start.getPositionKey();
    EXPECT_TRUE(marks.getSelectionCircle().isVisible());
    EXPECT_TRUE(marks.getMovementArea().isVisible());

    // A free tile it reaches this turn, nearest the middle of the window.
    brennix::world::MovementArea area(world());
    brennix::world::Tile* target = nullptr;
    ferun::core::Vector targetPoint;
    float best = std::numeric_limits<float>::max();
    for (brennix::world::Tile* tile : area.compute({nullptr, unit})) {
        if (tile == &start || tile->getUnit() != nullptr || tile->getCity() != nullptr ||
            unit->getDefaultAction(*tile) == nullptr) {
            continue;
        }
        const std::optional<ferun::core::Vector> at = displayPointOf(scene, world(), *tile);
        if (!at || !isClickable(*at)) {
            continue;
        }
        const float distance = std::hypot(at->x - 400.0f, at->y - 300.0f);
        if (distance < best) {
            best = distance;
            target = tile;
            targetPoint = *at;
        }
    }
    ASSERT_NE(target, nullptr) << "no free tile in reach on screen around " << start.getPositionKey();

    // The right press over it shows the way there; the release sends the unit.
    ASSERT_TRUE(pointer.pointAt(targetPoint));
    EXPECT_EQ(controller.getHoveredTile(), target);
    ASSERT_TRUE(pointer.pressButton(3, 1));
    const brennix::scene::overlay::MovementLine& line = marks.getMovementLine();
    EXPECT_TRUE(line.isVisible());
    EXPECT_TRUE(line.getTravelCurve().isVisible());
    ASSERT_GE(line.getPoints().size(), 2u);
    EXPECT_EQ(line.getPoints().front().x, start.getPosition().x);
    EXPECT_EQ(line.getPoints().front().y, start.getPosition().y);
    EXPECT_EQ(line.getPoints().back().x, target->getPosition().x);
    EXPECT_EQ(line.getPoints().back().y, target->getPosition().y);
    ASSERT_TRUE(pointer.releaseButton(3, 1));
    // The unit walks there in the world's frames (its final order: no line to plan); while it
    // stays selected, the circle stays over it.
    bool circleShown = true;
    EXPECT_TRUE(pointer.inputFrameUntil(
        [&] {
            circleShown = circleShown && (controller.getSelectedUnit() != unit || marks.getSelectionCircle().isVisible());
            return unit->findTile() == target && unit->getOrders().empty();
        },
        120))
        << unit->findTile()->getPositionKey() << " instead of " << target->getPositionKey();
    EXPECT_TRUE(circleShown);
    EXPECT_EQ(target->getUnit(), unit);
    EXPECT_EQ(start.getUnit(), nullptr);

    // The pointer resting on the map shows the tile's tooltip; a view opened meanwhile (as F3
    // opens the research, the pointer unmoved) takes the pointer and the tooltip from the map.
    ASSERT_TRUE(pointer.pointAt(targetPoint));
    ferun::gui::HintContainer& hints = *gui().getHintContainer();
    ASSERT_TRUE(pointer.inputFrameUntil(
        [&] { return gui().getFocusedComponent() == &controller && hints.getHintComponent() != nullptr; }, 60));
    brennix::gui::world::ResearchHUD& researchView = *gui().getWorldScreen()->getResearchHUD();
    pressKey(application().getInput()->getKeyboard().getKey("F3"), 0);
    ASSERT_TRUE(researchView.isVisible());
    ASSERT_TRUE(pointer.inputFrameUntil([&] { return hints.getHintComponent() == nullptr; }, 10));
    EXPECT_NE(gui().getFocusedComponent(), &controller);
    // A click on a technology chooses it, also when the button goes down and up with the pointer
    // at rest there (no movement between them to count towards a drag of the tree).
    brennix::gui::world::TechnologyListItem* available = nullptr;
    for (const auto& item : researchView.getTechnologyListItems()) {
        if (item->isEnabled() && item->isVisible()) {
            available = item.get();
            break;
        }
    }
    ASSERT_NE(available, nullptr);
    // Past the screen's fade-in.
    for (int step = 0; step < 30; ++step) {
        pointer.inputFrame();
    }
    const ferun::core::Vector itemPoint = started->centreOf(*available);
    ASSERT_TRUE(pointer.pointAt(itemPoint));
    for (const std::int32_t type : {ferun::input::Event::ButtonPressed, ferun::input::Event::ButtonReleased}) {
        dispatchMouse(type, itemPoint.x, itemPoint.y, 0);
    }
    EXPECT_EQ(researchView.getQueue(), std::vector<brennix::gui::world::TechnologyListItem*>{available});
    researchView.confirm();
    ASSERT_TRUE(pointer.inputFrameUntil([&] { return !researchView.isVisible() && hud.isShown(); }, 60));

    // The end-turn button, clicked as often as it has units and cities to lead through first.
    EndTurnButton& button = *hud.getEndTurnButton();
    const ferun::core::Vector buttonPoint((button.getPosition().x + button.getSize().x / 2) * scale,
                                          (button.getPosition().y + button.getSize().y / 2) * scale, 0, 1);
    ASSERT_TRUE(pointer.pointAt(buttonPoint));
    const std::size_t clicks = 2 * (world().getUnitManager().getAll().size() + world().getCityManager().getAll().size()) + 2;
    for (std::size_t click = 0; click < clicks && !player.isTurnEnded(); ++click) {
        const bool asksForResearch = button.getState() == EndTurnButton::State::ChooseResearch;
        ASSERT_TRUE(pointer.click(1, 0));
        // The research screen opens in place of the HUD; left without a choice, the button
        // goes on to the end of the turn.
        if (asksForResearch) {
            brennix::gui::world::ResearchHUD& research = *gui().getWorldScreen()->getResearchHUD();
            ASSERT_TRUE(research.isVisible());
            research.confirm();
            ASSERT_TRUE(pointer.inputFrameUntil([&] { return !research.isVisible() && hud.isShown(); }, 60));
            ASSERT_NE(button.getState(), EndTurnButton::State::ChooseResearch);
        }
    }
    ASSERT_TRUE(player.isTurnEnded()) << caption(button.getLabel());
    EXPECT_EQ(button.getState(), EndTurnButton::State::Waiting);
    // The computer players take their turn; the next turn starts for us.
    ASSERT_TRUE(pointer.inputFrameUntil([&] { return world().getWorldParameters().getTurn() == 2 && player.canAct(); }, 600));
    EXPECT_FALSE(player.isTurnEnded());
    EXPECT_EQ(caption(hud.getTopBar()->getTurnLabel()), "Turn 2");

    leaveGame();
}

namespace {

std::string factionName(const brennix::world::Player& player)
{
    return player.getFaction().ferun::core::XMLResource::getName();
}

ferun::gui::Label* entryLabel(brennix::gui::menu::MainMenuHUD& menu, const std::string& name)
{
    auto* item = dynamic_cast<ferun::gui::LabeledListItem*>(menu.getNavigationList()->findItem(name));
    return item != nullptr ? item->getLabel() : nullptr;
}

bool sameColor(const ferun::core::Color& a, const ferun::core::Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

TEST_F(GameGUI, TheMainMenuLeadsThroughTheLobbyIntoAGameAndTheLobbyStoresItsSettings)
{
    using brennix::gui::menu::LobbyHUD;
    brennix::gui::menu::MenuScreen& menu = *gui().getMenuScreen();
    brennix::gui::menu::MainMenuHUD& mainMenu = *menu.getMainMenuHUD();
    LobbyHUD& lobby = *menu.getLobbyHUD();
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    configuration.set("World/Size", "0");
    configuration.set("World/Players", "Porvin Blue,2,Alpha,0,Evil Vrox Scarlet,1,Beta,3");
    configuration.set("General/UserName", "Tess <b>");
    ASSERT_TRUE(mainMenu.isVisible());

    // A first start: nothing to continue or load, the introduction is the likely choice.
    removeSaves();
    mainMenu.setVisible(false, false, false);
    mainMenu.setVisible(true, true, false);
    ferun::core::ColorManager& colors = application().getCore()->getColorManager();
    ASSERT_NE(entryLabel(mainMenu, "introductionGame"), nullptr);
    EXPECT_TRUE(sameColor(entryLabel(mainMenu, "introductionGame")->getColor(), colors.get("GUI/Red")));
    EXPECT_FALSE(mainMenu.getNavigationList()->findItem("continue")->isEnabled());
    EXPECT_FALSE(mainMenu.getNavigationList()->findItem("loadGame")->isEnabled());

    // "New game": the stored seats, this machine's first.
    mainMenu.getNavigationList()->selectItem("newGame", true);
    EXPECT_FALSE(mainMenu.isVisible());
    ASSERT_TRUE(lobby.isVisible());
    brennix::world::PlayerManager& players = world().getPlayerManager();
    ASSERT_EQ(players.getAll().size(), 2u);
    brennix::world::Player& human = *players.getAll()[0];
    brennix::world::Player& computer = *players.getAll()[1];
    EXPECT_EQ(&world().getControlledPlayer(), &human);
    EXPECT_TRUE(human.isHuman());
    EXPECT_TRUE(human.isHost());
    EXPECT_EQ(human.getName(), "Tess <b>");
    EXPECT_EQ(human.getColorName(), "Porvin Blue");
    EXPECT_EQ(factionName(human), "Alpha");
    EXPECT_TRUE(computer.isComputer());
    EXPECT_EQ(computer.getDifficulty(), 1u);
    EXPECT_EQ(factionName(computer), "Beta");
    EXPECT_EQ(computer.getTeam(), 3);
    EXPECT_EQ(world().getWorldParameters().getSizes().getActiveID(), 0u);

    // The rows: this machine's seat on top, the others below, every control filled.
    brennix::gui::menu::PlayerContainer& own = *lobby.getControllerContainer();
    EXPECT_EQ(own.getPlayer(), &human);
    ASSERT_EQ(lobby.getPlayerRows().size(), 1u);
    brennix::gui::menu::PlayerContainer& other = *lobby.getPlayerRows()[0];
    EXPECT_EQ(other.getPlayer(), &computer);
    ASSERT_NE(other.getTeamDropList()->getSelectedItem(), nullptr);
    EXPECT_EQ(other.getTeamDropList()->getSelectedItem()->getName(), "3");
    ASSERT_NE(other.getFactionDropList()->getSelectedItem(), nullptr);
    EXPECT_EQ(other.getFactionDropList()->getSelectedItem()->getName(), "Beta");
    EXPECT_EQ(other.getDifficultyDropList()->getSelectedItem()->getName(), "1");
    EXPECT_EQ(caption(lobby.getOKButton()->getLabel()), "Start");
    // A single player has no chat, and loads from the main menu.
    EXPECT_FALSE(lobby.getChatButton()->isVisible());
    EXPECT_FALSE(lobby.getLoadButton()->isVisible());
    EXPECT_EQ(lobby.getParameterDropLists().size(), 33u);
    EXPECT_TRUE(lobby.getBasicParametersContainer()->isVisible());
    EXPECT_FALSE(lobby.getAdvancedParametersContainer()->isVisible());

    // A computer seat more: the first free colour and a random faction.
    lobby.onMessage(ferun::gui::ComponentClickedMessage(*lobby.getAddPlayerImage()));
    ASSERT_EQ(players.getAll().size(), 3u);
    EXPECT_EQ(players.getAll()[2]->getColorName(), "Tundle Green");
    EXPECT_EQ(factionName(*players.getAll()[2]), "Random");
    EXPECT_EQ(lobby.getPlayerRows().size(), 2u);

    // The difficulty list sets every computer seat's and the middle one for humans.
    ferun::gui::DropList& difficulty = *lobby.findParameterDropList("difficultyDropList");
    difficulty.selectItem("0", true);
    EXPECT_EQ(world().getWorldParameters().getDifficulties().getActiveID(), 0u);
    EXPECT_EQ(computer.getDifficulty(), 0u);
    EXPECT_EQ(players.getAll()[2]->getDifficulty(), 0u);
    EXPECT_EQ(human.getDifficulty(), 2u);
    lobby.findParameterDropList("paceDropList")->selectItem("1", true);

    // A row's quick choice changes its seat at once.
    other.getFactionDropList()->selectItem("Alpha", true);
    EXPECT_EQ(factionName(*players.getAll()[1]), "Alpha");

    // The faction selection screen from this machine's row and back.
    brennix::gui::menu::SelectFactionHUD& factions = *menu.getSelectFactionHUD();
    own.onMessage(ferun::gui::ComponentClickedMessage(*own.getSelectFactionContainer()));
    EXPECT_FALSE(lobby.isVisible());
    ASSERT_TRUE(factions.isVisible());
    EXPECT_EQ(&factions.getSelectedFaction(), &human.getFaction());
    EXPECT_NE(factions.getNavigationList()->findItem("Beta"), nullptr);
    EXPECT_NE(factions.getNavigationList()->findItem("Random"), nullptr);
    EXPECT_EQ(factions.getNavigationList()->findItem("Oravi"), nullptr);
    factions.getNavigationList()->selectItem("Beta", true);
    factions.onMessage(ferun::gui::ComponentClickedMessage(*factions.getOKButton()));
    EXPECT_FALSE(factions.isVisible());
    ASSERT_TRUE(lobby.isVisible());
    EXPECT_EQ(factionName(human), "Beta");
    EXPECT_EQ(lobby.playerChoosingFaction, nullptr);

    // The advanced page offers the content switches that have content: the wandering monster,
    // and no supplement, as no installed data belongs to one.
    EXPECT_TRUE(lobby.getBoneharrowerContainer()->isVisible());
    for (ferun::gui::Container* supplement : lobby.getSupplementContainers()) {
        EXPECT_FALSE(supplement->isVisible()) << supplement->getName();
    }

    // A seat the map has no start for (a faction that settles nowhere, which the lists do not
    // offer but a save or a mod's data may name): the world is not made, the lobby shows again
    // with the seats as they were and says why.
    const brennix::world::Faction* chosen = &human.getFaction();
    human.setFaction(&world().getFactionManager().get("Brannockhelder"));
    lobby.onMessage(ferun::gui::ComponentClickedMessage(*lobby.getOKButton()));
    ASSERT_TRUE(frameUntil([&] { return lobby.isVisible() && !gui().getLoadScreen()->isVisible(); }, 600));
    EXPECT_FALSE(world().isGameLoaded());
    EXPECT_TRUE(gui().getStatusPanel()->isVisible());
    EXPECT_EQ(caption(gui().getStatusPanel()->getInfoLabel()),
              "The map has no room left for Tess \\<b> to start: choose a larger world size or fewer players.");
    gui().getStatusPanel()->onMessage(ferun::gui::ComponentClickedMessage(*gui().getStatusPanel()->getOKButton()));
    // The map's neutral player is gone with it; its place stays free for the next one.
    std::size_t seats = 0;
    players.forEach([&seats](const brennix::world::Player&) { ++seats; });
    EXPECT_EQ(seats, 3u);
    EXPECT_EQ(factionName(*players.getAll()[2]), "Random");
    EXPECT_EQ(players.getAll()[2]->getName(), players.getAll()[1]->getName());
    EXPECT_EQ(lobby.getPlayerRows().size(), 2u);
    human.setFaction(chosen);

    // Start: every "World" key stored, then the load screen makes the world.
    configuration.set("World/Pace", "2");
    lobby.onMessage(ferun::gui::ComponentClickedMessage(*lobby.getOKButton()));
    EXPECT_EQ(*configuration.find("World/Pace"), "1");
    EXPECT_EQ(*configuration.find("World/Difficulty"), "0");
    EXPECT_EQ(*configuration.find("World/Size"), "0");
    EXPECT_EQ(*configuration.find("World/Players"),
              "Porvin Blue,2,Beta,0,Evil Vrox Scarlet,0,Alpha,3,Tundle Green,0,Random,0");
    EXPECT_FALSE(lobby.isVisible());
    EXPECT_TRUE(gui().getLoadScreen()->isVisible());
    brennix::gui::world::WorldScreen& worldScreen = *gui().getWorldScreen();
    ASSERT_TRUE(frameUntil(
        [&] { return worldScreen.isVisible() && worldScreen.isInteractive() && !gui().getLoadScreen()->isVisible(); },
        600));
    ASSERT_TRUE(world().isGameLoaded());
    EXPECT_EQ(factionName(world().getControlledPlayer()), "Beta");
    EXPECT_FALSE(menu.isVisible());

    worldScreen.returnToMenu();
    ASSERT_TRUE(frameUntil([&] { return !worldScreen.isReturningToMenu(); }, 60));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(mainMenu.isVisible());
    EXPECT_FALSE(lobby.isVisible());
}

TEST_F(GameGUI, AStoredPlayerListThatDoesNotReadGivesTheDefaultSeatsAndCancelReturnsToTheMainMenu)
{
    brennix::gui::menu::MenuScreen& menu = *gui().getMenuScreen();
    brennix::gui::menu::LobbyHUD& lobby = *menu.getLobbyHUD();
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    ASSERT_TRUE(menu.getMainMenuHUD()->isVisible());
    for (const char* stored : {"Porvin Blue,two,Alpha,0", "Porvin Blue,2,Alpha", "", "Porvin Blue,2,Alpha\\"}) {
        configuration.set("World/Players", stored);
        ferun::test::LogCapture log;
        lobby.setupNewGame();
        EXPECT_TRUE(log.contains("does not read; the default players are taken.")) << stored;
        const auto& players = world().getPlayerManager().getAll();
        ASSERT_EQ(players.size(), 4u) << stored;
        EXPECT_TRUE(players[0]->isHuman());
        EXPECT_EQ(players[0]->getColorName(), "Porvin Blue");
        // The stored faction is not in the game's data: a random one is drawn.
        EXPECT_EQ(factionName(*players[0]), "Random");
        for (std::size_t index = 1; index < players.size(); ++index) {
            EXPECT_TRUE(players[index]->isComputer());
            EXPECT_EQ(factionName(*players[index]), "Random");
        }
    }
    menu.getMainMenuHUD()->getNavigationList()->selectItem("newGame", true);
    ASSERT_TRUE(lobby.isVisible());
    lobby.onMessage(ferun::gui::ComponentClickedMessage(*lobby.getCancelButton()));
    EXPECT_FALSE(lobby.isVisible());
    EXPECT_TRUE(menu.getMainMenuHUD()->isVisible());
    EXPECT_EQ(world().getPlayerManager().getAll().size(), 0u);
    // Leaving stored the lobby's seats.
    EXPECT_EQ(*configuration.find("World/Players"),
              "Porvin Blue,2,Random,0,Evil Vrox Scarlet,2,Random,0,Tundle Green,2,Random,0,Ambri Yellow,2,Random,0");

    // The extras and back.
    menu.getMainMenuHUD()->getNavigationList()->selectItem("extra", true);
    EXPECT_TRUE(menu.getExtraHUD()->isVisible());
    EXPECT_FALSE(menu.getMainMenuHUD()->isVisible());
    menu.getExtraHUD()->getNavigationList()->selectItem("back", true);
    EXPECT_FALSE(menu.getExtraHUD()->isVisible());
    EXPECT_TRUE(menu.getMainMenuHUD()->isVisible());
}

TEST_F(GameGUI, PatchNotesAreListedNewestFirstAndReadingOneRecordsItsVersion)
{
    brennix::gui::menu::MenuScreen& menu = *gui().getMenuScreen();
    brennix::gui::menu::PatchNotesHUD& notes = *menu.getPatchNotesHUD();
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    configuration.set("General/ShownPatchNotes", "1.2.0");
    ferun::test::TempDirectory folder;
    for (const char* name : {"1.2.0 - Older.md", "1.10.0 - Newer.md", "1.3.0 - Beta - Fixes.md", "Draft notes.md",
                             "1.11.0 - Upper case.MD"}) {
        ferun::test::writeFile(folder.getPath() / name, "# Heading\n\nText.\n");
    }
    std::filesystem::create_directory(folder.getPath() / "2.0.0 - Folder.md");
    notes.setFolder(folder.getPath());
    {
        ferun::test::LogCapture log;
        notes.refresh();
        EXPECT_TRUE(log.contains("The patch notes \"Draft notes.md\" are skipped: their name is no version and title."));
    }
    ferun::gui::List& list = *notes.getPatchNotesList();
    ASSERT_EQ(list.getItemCount(), 3u);
    const auto captionOf = [&list](std::uint32_t index) {
        return caption(dynamic_cast<ferun::gui::LabeledListItem&>(list.getItem(index)).getLabel());
    };
    EXPECT_NE(list.getItem(0).getName().find("1.10.0 - Newer.md"), std::string::npos);
    EXPECT_NE(list.getItem(1).getName().find("1.3.0 - Beta - Fixes.md"), std::string::npos);
    EXPECT_NE(list.getItem(2).getName().find("1.2.0 - Older.md"), std::string::npos);
    EXPECT_EQ(captionOf(0), "<style name='MenuHeading'/><style color='GUI/Red'/>1.10.0<style name='Default'/><br/>Newer");
    EXPECT_EQ(captionOf(1), "<style name='MenuHeading'/><style color='GUI/Red'/>1.3.0 Beta <style name='Default'/><br/>Fixes");
    EXPECT_EQ(captionOf(2), "<style name='MenuHeading'/>1.2.0<style name='Default'/><br/>Older");

    // Opening the screen reads the newest note.
    menu.getMainMenuHUD()->getNavigationList()->selectItem("patchNotes", true);
    ASSERT_TRUE(notes.isVisible());
    EXPECT_EQ(list.getSelectedItem(), &list.getItem(0));
    EXPECT_EQ(*configuration.find("General/ShownPatchNotes"), "1.2.0,1.10.0");
    EXPECT_EQ(captionOf(0), "<style name='MenuHeading'/>1.10.0<style name='Default'/><br/>Newer");
    EXPECT_NE(caption(notes.getPatchNotesInfoLabel()).find("Text."), std::string::npos);
    notes.onMessage(ferun::gui::ComponentClickedMessage(*notes.getOKButton()));
    EXPECT_FALSE(notes.isVisible());
    EXPECT_TRUE(menu.getMainMenuHUD()->isVisible());

    // No folder: an empty list, and the game goes on.
    notes.setFolder(folder.getPath() / "missing");
    notes.refresh();
    EXPECT_EQ(list.getItemCount(), 0u);
}

TEST_F(GameGUI, TheCreditsAndTheModsScreenOpenFromTheExtras)
{
    brennix::gui::menu::MenuScreen& menu = *gui().getMenuScreen();
    ferun::gui::List& extras = *menu.getExtraHUD()->getNavigationList();
    menu.getMainMenuHUD()->getNavigationList()->selectItem("extra", true);
    ASSERT_TRUE(menu.getExtraHUD()->isVisible());

    extras.selectItem("credits", true);
    brennix::gui::menu::CreditsHUD& credits = *menu.getCreditsHUD();
    ASSERT_TRUE(credits.isVisible());
    const std::string text = caption(credits.getCreditsLabel());
    EXPECT_EQ(text.rfind("<style name='MenuTitle'/>", 0), 0u);
    EXPECT_NE(text.find("Developed by Ferunsoft<style name='Default'/>"), std::string::npos);
    EXPECT_NE(text.find("Web development<style name='Default'/><br/>Jonah Kestrel"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 13), "Jonah Kestrel");
    credits.onMessage(ferun::gui::ComponentClickedMessage(*credits.getOKButton()));
    ASSERT_TRUE(menu.getExtraHUD()->isVisible());

    // No mod installed: one entry that says so, and OK stores two empty lists without a warning.
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    configuration.set("Mods/Installed", "Gone");
    extras.selectItem("mods", true);
    brennix::gui::menu::ModsHUD& mods = *menu.getModsHUD();
    ASSERT_TRUE(mods.isVisible());
    ASSERT_EQ(mods.getList()->getItemCount(), 1u);
    EXPECT_FALSE(mods.getList()->getItem(0).isInteractive());
    mods.onMessage(ferun::gui::ComponentClickedMessage(*mods.getOKButton()));
    EXPECT_EQ(*configuration.find("Mods/Installed"), "");
    EXPECT_EQ(*configuration.find("Mods/Disabled"), "");
    EXPECT_FALSE(gui().getStatusPanel()->isVisible());
    ASSERT_TRUE(menu.getExtraHUD()->isVisible());
    extras.selectItem("back", true);
    EXPECT_TRUE(menu.getMainMenuHUD()->isVisible());
}

TEST_F(GameGUI, AnIntroWhoseClipIsMissingIsSkippedWithOneWarning)
{
    brennix::gui::menu::CinematicScreen& screen = *gui().getCinematicScreen();
    brennix::gui::world::WorldScreen& worldScreen = *gui().getWorldScreen();
    ferun::test::LogCapture log;
    for (int round = 0; round < 2; ++round) {
        screen.play("Intros/Nobody");
        EXPECT_TRUE(screen.isVisible());
        // Cancel skips the logo at once; the missing intro ends the sequence at the next frame.
        screen.skip();
        ASSERT_TRUE(frameUntil([&] { return !screen.isVisible(); }, 60));
        EXPECT_TRUE(worldScreen.isVisible());
        worldScreen.getWorldHUD()->setVisible(false, false, false);
        worldScreen.setVisible(false, false, false);
    }
    std::size_t warnings = 0;
    for (const std::string& line : log.getLines()) {
        warnings += line.find("The clip \"Intros/Nobody\" is missing; it is skipped.") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u);
}

TEST_F(GameGUI, TheMainMenuMarksTheLikelyEntryAndUnreadPatchNotesEachTimeItShows)
{
    brennix::gui::menu::MainMenuHUD& mainMenu = *gui().getMenuScreen()->getMainMenuHUD();
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    const ferun::core::Color& red = application().getCore()->getColorManager().get("GUI/Red");
    const ferun::core::Color& text = application().getCore()->getColorManager().get("GUI/Text");
    const std::string running = ferun::core::Version::getRunning().getString();
    const std::string lastVersion = configuration.get("General/LastVersion");
    const std::string shownNotes = configuration.get("General/ShownPatchNotes");
    const ferun::core::Core& core = *application().getCore();
    const std::filesystem::path singlePlayerSave =
        brennix::world::SavedGames::getSinglePlayerDirectory(core) / "Menu test.BrennixSave";
    const std::filesystem::path multiplayerSave =
        brennix::world::SavedGames::getMultiplayerDirectory(core) / "Menu test.BrennixSave";
    // Earlier games may have left saves: the rounds start from none.
    for (const std::filesystem::path& folder : {singlePlayerSave.parent_path(), multiplayerSave.parent_path()}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::filesystem::remove_all(entry.path());
        }
    }
    for (const char* entry : {"newGame", "introductionGame", "patchNotes"}) {
        ASSERT_NE(entryLabel(mainMenu, entry), nullptr) << entry;
        entryLabel(mainMenu, entry)->setColor(text);
    }
    // Each showing marks anew; a colour a showing does not set stays from the one before.
    const struct {
        const char* situation;
        bool singlePlayerSave;
        bool multiplayerSave;
        const char* lastVersion;
        std::string shownNotes;
        bool newGameRed;
        bool introductionRed;
        bool patchNotesRed;
    } rounds[] = {
        {"first start", false, false, "", "", false, true, false},
        {"only a multiplayer save, after an update", false, true, "0.9.0", "", true, true, true},
        {"a longer version read is not this one", false, true, "0.9.0", "0.9.0," + running + "1", true, true, true},
        {"this version's notes read", false, true, "0.9.0", "0.9.0," + running + ",9.9.9", true, true, false},
        {"a single-player save on a first start", true, false, "", "", true, true, false},
    };
    for (const auto& round : rounds) {
        std::filesystem::remove(singlePlayerSave);
        std::filesystem::remove(multiplayerSave);
        if (round.singlePlayerSave) {
            ferun::test::writeFile(singlePlayerSave, "save");
        }
        if (round.multiplayerSave) {
            ferun::test::writeFile(multiplayerSave, "save");
        }
        configuration.set("General/LastVersion", round.lastVersion);
        configuration.set("General/ShownPatchNotes", round.shownNotes);
        mainMenu.setVisible(false, false, false);
        mainMenu.setVisible(true, true, false);
        EXPECT_EQ(sameColor(entryLabel(mainMenu, "newGame")->getColor(), red), round.newGameRed) << round.situation;
        EXPECT_EQ(sameColor(entryLabel(mainMenu, "introductionGame")->getColor(), red), round.introductionRed)
            << round.situation;
        EXPECT_EQ(sameColor(entryLabel(mainMenu, "patchNotes")->getColor(), red), round.patchNotesRed)
            << round.situation;
        // Loading opens the list of whatever lies in the save folders; continuing needs a save
        // this version can load (these files are none); the settings open their screen always.
        const ferun::gui::List& entries = *mainMenu.getNavigationList();
        EXPECT_EQ(entries.findItem("loadGame")->isEnabled(), round.singlePlayerSave || round.multiplayerSave)
            << round.situation;
        EXPECT_FALSE(entries.findItem("continue")->isEnabled()) << round.situation;
        EXPECT_TRUE(entries.findItem("settings")->isEnabled()) << round.situation;
    }
    std::filesystem::remove(singlePlayerSave);
    std::filesystem::remove(multiplayerSave);
    configuration.set("General/LastVersion", lastVersion);
    configuration.set("General/ShownPatchNotes", shownNotes);
    EXPECT_TRUE(mainMenu.isVisible());
}

TEST_F(GameGUI, TheFactionListHoldsEachChoosableFactionOnceAndAChoiceShowsItsPictureAndText)
{
    brennix::gui::menu::MenuScreen& menu = *gui().getMenuScreen();
    brennix::gui::menu::SelectFactionHUD& factions = *menu.getSelectFactionHUD();
    brennix::world::FactionManager& registry = world().getFactionManager();
    ferun::gui::List& list = *factions.getNavigationList();
    const auto listed = [&list] {
        std::vector<std::string> names;
        for (std::uint32_t index = 0; index < list.getItemCount(); ++index) {
            names.push_back(list.getItem(index).getName());
        }
        return names;
    };
    menu.getMainMenuHUD()->setVisible(false, false, false);
    factions.setSelectedFaction(&registry.get("Alpha", false));
    // Shown twice with frames between (the first list's items are deleted): each faction once.
    for (int round = 0; round < 2; ++round) {
        factions.setVisible(true, true, false);
        frame();
        frame();
        if (round == 0) {
            // Another choice, so that the next showing replaces a list with a selection history.
            list.selectItem("Beta", true);
            list.selectItem("Alpha", true);
            factions.setVisible(false, false, false);
        }
    }
    const std::vector<std::string> names = listed();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const char* choosable : {"Alpha", "Beta", "Zubs", "None", "Random", "Spectator"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), choosable), names.end()) << choosable;
    }
    // Factions that are neither playable nor auxiliary are never offered, nor is the neutral
    // player's.
    for (const char* other : {"Oravi", "Morvrins", "Ossurns", "Brannockhelder", "Neutral"}) {
        EXPECT_EQ(std::find(names.begin(), names.end(), other), names.end()) << other;
    }
    ASSERT_NE(list.getSelectedItem(), nullptr);
    EXPECT_EQ(list.getSelectedItem()->getName(), "Alpha");
    const ferun::video::Texture* alphaPicture = factions.getFactionImage()->getTexture();
    const std::string alphaText = caption(factions.getFactionLabel());

    // Another faction: its picture, its text, read from the top.
    ferun::gui::ScrollBar& bar = *factions.getFactionInfoContainer()->getVerticalScrollBar();
    bar.setTotal(1000);
    bar.setPage(100);
    bar.setPosition(300);
    ASSERT_EQ(bar.getPosition(), 300u);
    list.selectItem("Beta", true);
    EXPECT_EQ(&factions.getSelectedFaction(), &registry.get("Beta", false));
    EXPECT_NE(factions.getFactionImage()->getTexture(), alphaPicture);
    EXPECT_NE(caption(factions.getFactionLabel()), alphaText);
    EXPECT_EQ(bar.getPosition(), 0u);

    // A preselection the list does not offer: nothing selected, the picture and text stay.
    const std::string betaText = caption(factions.getFactionLabel());
    factions.setVisible(false, false, false);
    factions.setSelectedFaction(&registry.get("Oravi", false));
    factions.setVisible(true, true, false);
    EXPECT_EQ(list.getSelectedItem(), nullptr);
    EXPECT_EQ(&factions.getSelectedFaction(), &registry.get("Oravi", false));
    EXPECT_EQ(caption(factions.getFactionLabel()), betaText);

    factions.setVisible(false, false, false);
    menu.getMainMenuHUD()->setVisible(true, true, false);
}

TEST_F(GameGUI, TheIntroFollowsTheLogoWithTheWantedSubtitlesAtTheClipsRateAndCancelSkipsEach)
{
    brennix::gui::menu::CinematicScreen& screen = *gui().getCinematicScreen();
    brennix::gui::world::WorldScreen& worldScreen = *gui().getWorldScreen();
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    const std::vector<std::string> keys{"General/Language", "General/ShowSubtitles", "Video/MaxFocusedTickrate",
                                        "Video/MaxUnfocusedTickrate", "Video/MaxMinimizedTickrate"};
    std::vector<std::string> kept;
    for (const std::string& key : keys) {
        kept.push_back(configuration.get(key));
    }
    configuration.set("Video/MaxFocusedTickrate", "50");
    configuration.set("Video/MaxUnfocusedTickrate", "20");
    configuration.set("Video/MaxMinimizedTickrate", "5");
    const std::filesystem::path english =
        application().getData()->getBaseDirectory() / "Cinematics" / "Clips" / "Intros/Alpha.English.srt";
    ASSERT_TRUE(std::filesystem::exists(english));
    const struct {
        const char* showSubtitles;
        const char* language;
        std::filesystem::path subtitles;
    } cases[] = {{"1", "English", english}, {"0", "English", {}}, {"1", "German", {}}};
    const auto caps = [] {
        return std::vector<std::uint32_t>{gui().getMaxFocusedTickrate(), gui().getMaxUnfocusedTickrate(),
                                          gui().getMaxMinimizedTickrate()};
    };
    for (const auto& entry : cases) {
        const std::string what = std::string(entry.showSubtitles) + " " + entry.language;
        configuration.set("General/ShowSubtitles", entry.showSubtitles);
        configuration.set("General/Language", entry.language);
        screen.play("Intros/Alpha");
        ASSERT_TRUE(screen.isVisible()) << what;
        ASSERT_NE(screen.getCinematic()->getClip(), nullptr) << what;
        EXPECT_EQ(screen.getCinematic()->getClip()->getSubtitleFile(), entry.subtitles) << what;
        EXPECT_TRUE(screen.getLogoCinematic()->isVisible()) << what;
        EXPECT_FALSE(screen.getCinematic()->isVisible()) << what;

        // Cancel during the logo: the intro starts at the next frame, paced at its clip's rate
        // once the clip has opened.
        dispatchKey("Escape", ferun::input::Event::KeyPressed);
        dispatchKey("Escape", ferun::input::Event::KeyReleased);
        frame();
        EXPECT_FALSE(screen.getLogoCinematic()->isVisible()) << what;
        EXPECT_TRUE(screen.getCinematic()->isVisible()) << what;
        // The clip shown before is closed and this one opened on the cinematics worker: the rate
        // arrives with the open, and the caps follow it.
        std::uint32_t rate = 0;
        ASSERT_TRUE(frameUntil(
            [&] {
                rate = static_cast<std::uint32_t>(screen.getCinematic()->getClip()->getFrameRate());
                return rate != 0 && caps() == std::vector<std::uint32_t>{rate, rate, rate};
            },
            60))
            << what;
        EXPECT_EQ(rate, 10u) << what;
        EXPECT_TRUE(screen.isVisible()) << what;

        // Cancel again: the world screen at the next frame, the configured caps back.
        dispatchKey("Escape", ferun::input::Event::KeyPressed);
        dispatchKey("Escape", ferun::input::Event::KeyReleased);
        frame();
        EXPECT_FALSE(screen.isVisible()) << what;
        EXPECT_TRUE(worldScreen.isVisible()) << what;
        EXPECT_EQ(caps(), (std::vector<std::uint32_t>{50, 20, 5})) << what;
        worldScreen.getWorldHUD()->setVisible(false, false, false);
        worldScreen.setVisible(false, false, false);
    }
    for (std::size_t index = 0; index < keys.size(); ++index) {
        configuration.set(keys[index], kept[index]);
    }
}

// The end of a game's intro fades its HUD in from a picture drawn into the frame being recorded:
// the minimap is in that frame. Frames that update without drawing, as the game's own do while
// its window is minimized, go on recording into it, through the way back to the menu and into
// the next game, whose scene makes the maps and the minimap anew. The old images outlive the
// frame that holds them: the next frames draw without a report of the validation layer, in the
// game and on the menu.
TEST_F(GameGUI, TheMapsMadeAnewForTheNextGameOutliveTheFrameThatHoldsTheLastOnes)
{
    brennix::gui::menu::CinematicScreen& screen = *gui().getCinematicScreen();
    const auto escape = [] {
        dispatchKey("Escape", ferun::input::Event::KeyPressed);
        dispatchKey("Escape", ferun::input::Event::KeyReleased);
    };
    // From the menu into a new game, the logo and the intro each skipped with Escape once shown.
    const auto startSkippingTheIntro = [&] {
        useSmallGame();
        ferun::core::Random::seed(7);
        gui().getMenuScreen()->startNewGame();
        ASSERT_TRUE(frameUntil([&] { return screen.isVisible(); }, 600));
        escape();
        ASSERT_TRUE(frameUntil([&] { return screen.getCinematic()->isVisible(); }, 60));
        escape();
        ASSERT_TRUE(frameUntil([] { return started->hasReached(brennix::test::GUIGame::Until::interactive); }, 60));
    };
    drawFrame();
    startSkippingTheIntro();
    leaveGame();
    startSkippingTheIntro();
    ferun::test::LogCapture log;
    drawFrame();
    leaveGame();
    ASSERT_TRUE(gui().getMenuScreen()->isVisible());
    drawFrame();
    EXPECT_EQ(ferun::test::getValidationReports(log), std::vector<std::string>());
}

TEST_F(GameGUI, TheExtrasHandTheUserDataFolderAndThePagesToTheDesktopsOpenerAsOneArgument)
{
    brennix::gui::menu::MenuScreen& menu = *gui().getMenuScreen();
    brennix::gui::menu::ExtraHUD& extras = *menu.getExtraHUD();
    // A stand-in opener that writes down how many arguments it got and each of them.
    ferun::test::TempDirectory opener;
    const std::filesystem::path record = opener / "record.txt";
    ferun::test::writeFile(opener / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$MENU_OPEN_RECORD.part\"\n"
                                                "mv \"$MENU_OPEN_RECORD.part\" \"$MENU_OPEN_RECORD\"\n");
    std::filesystem::permissions(opener / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::string(std::getenv("PATH"));
    ferun::test::ScopedEnvironment search("PATH", opener.getPath().string() + ":" + path);
    ferun::test::ScopedEnvironment recordPath("MENU_OPEN_RECORD", record.string());
    const auto recorded = [&record] {
        for (int wait = 0; wait < 3000 && !std::filesystem::exists(record); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<std::string> lines;
        std::istringstream text(ferun::test::readFile(record));
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        return lines;
    };
    menu.getMainMenuHUD()->setVisible(false, false, false);
    extras.setVisible(true, true, false);
    const struct {
        const char* entry;
        std::string target;
    } cases[] = {
        {"userData", application().getCore()->getProject().getUserDataPath().string()},
        {"community", brennix::gui::menu::ExtraHUD::communityAddress},
        {"more", brennix::gui::menu::ExtraHUD::moreAddress},
        {"social", brennix::gui::menu::ExtraHUD::socialAddress},
    };
    for (const auto& entry : cases) {
        std::filesystem::remove(record);
        extras.getNavigationList()->selectItem(entry.entry, true);
        EXPECT_EQ(recorded(), (std::vector<std::string>{"1", entry.target})) << entry.entry;
        EXPECT_TRUE(extras.isVisible()) << entry.entry;
    }

    // A desktop without an opener: a warning, and the extras stay.
    {
        ferun::test::ScopedEnvironment nowhere("PATH", (opener / "none").string());
        ferun::test::LogCapture log;
        testing::internal::CaptureStderr();
        extras.getNavigationList()->selectItem("community", true);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(log.contains("Could not open \"https://ferunsoft.example/community\"."));
        EXPECT_TRUE(extras.isVisible());
    }
    extras.setVisible(false, false, false);
    menu.getMainMenuHUD()->setVisible(true, true, false);
}

// At most one message a start: the warning about the mods the last crash switched off, else
// nothing on the first run, else the invitation to the community chat (the store's needs the
// store platform running), kept back while the start goes straight into a network game; its
// page opens only when the user presses OK.
TEST_F(GameGUI, TheFirstRunMessagesShowOneAtATimeAndOpenTheirPageOnlyOnOK)
{
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    StatusPanel& panel = *gui().getStatusPanel();
    ASSERT_FALSE(panel.isVisible());
    const std::vector<std::string> keys = {"General/TerminatedWithDisableMods", "General/LastVersion",
                                           "General/ShownFollowOnSteam", "General/ShownJoinDiscord", "General/Language"};
    std::vector<std::string> kept;
    for (const std::string& key : keys) {
        kept.push_back(configuration.get(key));
    }
    // A stand-in opener that writes down what it was given.
    ferun::test::TempDirectory opener;
    const std::filesystem::path record = opener / "record.txt";
    ferun::test::writeFile(opener / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$FIRST_RUN_RECORD.part\"\n"
                                                "mv \"$FIRST_RUN_RECORD.part\" \"$FIRST_RUN_RECORD\"\n");
    std::filesystem::permissions(opener / "xdg-open", std::filesystem::perms::owner_all);
    ferun::test::ScopedEnvironment search("PATH", opener.getPath().string() + ":" + std::string(std::getenv("PATH")));
    ferun::test::ScopedEnvironment recordPath("FIRST_RUN_RECORD", record.string());
    const auto opened = [&record] {
        for (int wait = 0; wait < 3000 && !std::filesystem::exists(record); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::filesystem::exists(record) ? ferun::test::readFile(record) : std::string();
    };
    const auto press = [&panel](ferun::gui::Component& button) {
        panel.onMessage(ferun::gui::ComponentClickedMessage(button));
    };

    // The crash's warning comes alone, once.
    configuration.setBool("General/TerminatedWithDisableMods", true);
    configuration.set("General/LastVersion", "1.14.2");
    configuration.setBool("General/ShownJoinDiscord", false);
    configuration.set("General/Language", "English");
    gui().showFirstRunMessages();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(caption(panel.getTitleLabel()), "Warning");
    EXPECT_FALSE(configuration.getBool("General/TerminatedWithDisableMods"));
    EXPECT_FALSE(configuration.getBool("General/ShownJoinDiscord"));
    press(*panel.getOKButton());
    EXPECT_FALSE(panel.isVisible());

    // The first run ever shows nothing else.
    configuration.set("General/LastVersion", "");
    gui().showFirstRunMessages();
    EXPECT_FALSE(panel.isVisible());

    // Declined, the chat's page stays closed; the message is not shown again.
    configuration.set("General/LastVersion", "1.14.2");
    gui().showFirstRunMessages();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(caption(panel.getTitleLabel()), "Information");
    EXPECT_TRUE(configuration.getBool("General/ShownJoinDiscord"));
    press(*panel.getCancelButton());
    EXPECT_FALSE(panel.isVisible());
    gui().showFirstRunMessages();
    EXPECT_FALSE(panel.isVisible());

    // A start that goes straight into a network game keeps the invitation for a start at the menu.
    configuration.setBool("General/ShownJoinDiscord", false);
    gui().setMenuReadyAction([] {});
    gui().showFirstRunMessages();
    gui().setMenuReadyAction(nullptr);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(configuration.getBool("General/ShownJoinDiscord"));

    // Accepted, the page opens, and only then.
    configuration.setBool("General/ShownJoinDiscord", false);
    gui().showFirstRunMessages();
    ASSERT_TRUE(panel.isVisible());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(record)) << "nothing opens before the user's OK";
    press(*panel.getOKButton());
    EXPECT_EQ(opened(), std::string(brennix::gui::GUI::communityChatAddress) + "\n");
    EXPECT_FALSE(panel.isVisible());

    // The chat speaks a few languages only.
    std::filesystem::remove(record);
    configuration.setBool("General/ShownJoinDiscord", false);
    configuration.set("General/Language", "Polish");
    gui().showFirstRunMessages();
    EXPECT_FALSE(panel.isVisible());

    for (std::size_t index = 0; index < keys.size(); ++index) {
        configuration.set(keys[index], kept[index]);
    }
}

TEST_F(GameGUI, TheMenuScreenShowsTheVersionAndTheMenuThemeAsItsOneTrackOnEveryShowing)
{
    brennix::gui::menu::MenuScreen& menu = *gui().getMenuScreen();
    ASSERT_TRUE(menu.isVisible());
    const ferun::core::Version& version = ferun::core::Version::getRunning();
    EXPECT_EQ(caption(menu.getVersionLabel()),
              application().getCore()->getProject().getName() + " " + version.getString() + " " + version.getName());
    EXPECT_FALSE(menu.getAdditionalContentLabel()->isVisible());
    // Shown after other music (a game's, or none after an intro): the theme is the one track.
    const std::vector<std::string> theme{"Music/MenuTheme"};
    gui().setMusicPlaylist({"Music/Theme"});
    menu.setVisible(false, false, false);
    menu.setVisible(true, true, false);
    EXPECT_EQ(gui().getMusicPlaylist(), theme);
    // Shown again, the way back from a game while it still shows: the same one track.
    menu.showEntryHUD(true);
    EXPECT_EQ(gui().getMusicPlaylist(), theme);
    EXPECT_EQ(gui().getMusicTrackIndex(), 0u);
    EXPECT_TRUE(menu.getMainMenuHUD()->isVisible());
}

namespace {

// The saves' file names in the load screen's list, top first.
std::vector<std::string> listedSaves(const brennix::gui::SaveLoadHUD& screen)
{
    std::vector<std::string> names;
    const ferun::gui::List& list = *screen.getFileList();
    for (std::uint32_t at = 0; at < list.getItemCount(); ++at) {
        if (const auto* entry = dynamic_cast<const brennix::gui::SaveListItem*>(&list.getItem(at))) {
            names.push_back(entry->getPath().filename().string());
        }
    }
    return names;
}

} // namespace

// The in-game menu saves under a typed name (asking before it writes over one, refusing a name
// that leads out of the folder) and by the quick-save key; the load screen lists the saves newest
// first and loads one as the same world; a save that does not read is refused where it is chosen,
// one that fails while loading ends at the main menu with the reason, and the main menu continues
// the newest save.
TEST_F(GameGUI, AGameSavedFromTheInGameMenuLoadsAgainAsTheSameWorld)
{
    namespace fs = std::filesystem;
    const fs::path folder = brennix::world::SavedGames::getSinglePlayerDirectory(*application().getCore());
    removeSaves();
    startGame();
    brennix::gui::world::WorldScreen& worldScreen = *gui().getWorldScreen();
    brennix::gui::world::WorldHUD& hud = *worldScreen.getWorldHUD();
    brennix::gui::world::MenuHUD& menu = *worldScreen.getMenuHUD();
    brennix::gui::SaveGameHUD& saveScreen = *worldScreen.getSaveGameHUD();
    brennix::gui::LoadGameHUD& loadScreen = *worldScreen.getLoadGameHUD();
    StatusPanel& panel = *gui().getStatusPanel();
    const auto click = [](ferun::gui::ComponentListener& listener, ferun::gui::Component& button) {
        listener.onMessage(ferun::gui::ComponentClickedMessage(button));
    };
    const auto openMenu = [&] {
        brennix::gui::world::TopBar& topBar = *hud.getTopBar();
        click(topBar, *topBar.getMenuButton());
        ASSERT_TRUE(menu.isVisible());
        ASSERT_FALSE(hud.isVisible());
    };
    brennix::gui::SaveGameHUD::NewSavePanel& namePanel = saveScreen.getNewSavePanel();
    const auto type = [&](const std::string& name) {
        ferun::gui::TextBox& box = *namePanel.getNameTextBox();
        box.setText(name);
        namePanel.onMessage(ferun::gui::TextBoxEditedMessage(box));
    };
    const auto saveAs = [&](const std::string& name) {
        openMenu();
        menu.getNavigationList()->selectItem("saveGame", true);
        click(saveScreen, *saveScreen.getNewButton());
        type(name);
        click(namePanel, *namePanel.getSaveButton());
    };

    // The menu stops the turn timer of a game without network; continue brings the HUD back.
    world().getTurnTimer().start();
    openMenu();
    EXPECT_FALSE(world().getTurnTimer().isRunning());
    EXPECT_FALSE(caption(menu.getWorldSeedLabel()).empty());
    menu.getNavigationList()->selectItem("continue", true);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(hud.isVisible());

    // The save screen opens on the single-player folder; its new-save button opens the panel for
    // the name, empty, with saving refused until a name is typed; names are judged as they are
    // typed (a name the folder cannot take too, found by a probe that leaves nothing behind),
    // and nothing is written before the save button or Enter. Cancel leaves the screen as it was.
    openMenu();
    menu.getNavigationList()->selectItem("saveGame", true);
    ASSERT_TRUE(saveScreen.isVisible());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(saveScreen.getPreviousComponent(), &menu);
    EXPECT_TRUE(fs::equivalent(saveScreen.getCurrentDirectory(), folder));
    EXPECT_FALSE(namePanel.isVisible());
    // A change of the screen's size reads the folder again.
    fs::create_directories(folder / "Later");
    saveScreen.onMessage(ferun::gui::ComponentResizedMessage(saveScreen));
    EXPECT_EQ(listedSaves(saveScreen), std::vector<std::string>{"Later"});
    fs::remove(folder / "Later");
    saveScreen.onMessage(ferun::gui::ComponentResizedMessage(saveScreen));
    EXPECT_TRUE(listedSaves(saveScreen).empty());
    click(saveScreen, *saveScreen.getNewButton());
    ASSERT_TRUE(namePanel.isVisible());
    EXPECT_TRUE(namePanel.isModal());
    EXPECT_TRUE(namePanel.getNameTextBox()->getText().empty());
    EXPECT_FALSE(namePanel.getSaveButton()->isEnabled());
    click(namePanel, *namePanel.getCancelButton());
    EXPECT_FALSE(namePanel.isVisible());
    EXPECT_TRUE(saveScreen.isVisible());
    click(saveScreen, *saveScreen.getNewButton());
    ASSERT_TRUE(namePanel.isVisible());
    const std::string invalid = brennix::gui::getText(namePanel, "GUI/InvalidName");
    const std::int32_t enterKey = application().getInput()->getKeyboard().getKey("Enter");
    // Keys reach the panel once its fade is over.
    ASSERT_TRUE(frameUntil([&] { return namePanel.isShown(); }, 10));
    const struct {
        std::string name;
        bool accepted;
        std::string shown;
    } names[] = {
        {"", false, ""},
        {"../Outside", false, "two dots in a row"},
        {"/tmp/Outside", false, "a slash"},
        {"Tab\tName", false, "control characters"},
        {"First", true, ""},
    };
    for (const auto& name : names) {
        type(name.name);
        EXPECT_EQ(namePanel.getSaveButton()->isEnabled(), name.accepted) << name.name;
        EXPECT_EQ(namePanel.getReasonLabel()->isVisible(), !name.shown.empty()) << name.name;
        EXPECT_NE(caption(namePanel.getReasonLabel()).find(name.shown), std::string::npos) << name.name;
        const auto* hint = dynamic_cast<const ferun::gui::Label*>(namePanel.getSaveButton()->getHintComponent());
        EXPECT_EQ(hint != nullptr ? caption(hint) : std::string(), name.accepted ? std::string() : invalid) << name.name;
        if (!name.accepted) {
            // Enter on a refused name keeps the panel open and the box taking keys.
            pressKey(enterKey, 0);
            EXPECT_TRUE(namePanel.isVisible()) << name.name;
            EXPECT_TRUE(namePanel.getNameTextBox()->isEditing()) << name.name;
        }
    }
    EXPECT_TRUE(fs::is_empty(folder));
    // Enter in the box saves as the save button does.
    pressKey(enterKey, 0);
    world().waitForSave();
    const fs::path first = folder / "First.BrennixSave";
    ASSERT_TRUE(fs::is_regular_file(first));
    EXPECT_FALSE(saveScreen.isVisible());
    EXPECT_TRUE(menu.isVisible());
    menu.getNavigationList()->selectItem("continue", true);

    // The same name again asks first; cancel keeps the file, OK writes it.
    const std::string firstBytes = ferun::test::readFile(first);
    ferun::test::writeFile(first, "kept");
    saveAs("First");
    ASSERT_TRUE(panel.isVisible());
    click(panel, *panel.getCancelButton());
    world().waitForSave();
    EXPECT_EQ(ferun::test::readFile(first), "kept");
    click(saveScreen, *saveScreen.getNewButton());
    type("First");
    EXPECT_TRUE(namePanel.getSaveButton()->isEnabled()) << "an existing save's name";
    EXPECT_EQ(ferun::test::readFile(first), "kept") << "the name's test leaves the save alone";
    click(namePanel, *namePanel.getSaveButton());
    ASSERT_TRUE(panel.isVisible());
    click(panel, *panel.getOKButton());
    world().waitForSave();
    EXPECT_EQ(ferun::test::readFile(first), firstBytes);
    EXPECT_FALSE(saveScreen.isVisible());
    menu.getNavigationList()->selectItem("continue", true);

    // A save the disk refuses (here a folder took its name after the name was typed) says so on
    // screen, and what stood there stays, with no temporary left beside it. A folder of that name
    // already there leaves the name refused.
    const fs::path blocked = folder / "Blocked.BrennixSave";
    openMenu();
    menu.getNavigationList()->selectItem("saveGame", true);
    click(saveScreen, *saveScreen.getNewButton());
    type("Blocked");
    EXPECT_TRUE(namePanel.getSaveButton()->isEnabled());
    EXPECT_FALSE(fs::exists(blocked)) << "the probe is gone";
    fs::create_directories(blocked / "inside");
    click(namePanel, *namePanel.getSaveButton());
    ASSERT_TRUE(panel.isVisible());
    click(panel, *panel.getOKButton());
    world().waitForSave();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_NE(caption(panel.getInfoLabel()).find("could not be saved as Blocked"), std::string::npos)
        << caption(panel.getInfoLabel());
    click(panel, *panel.getOKButton());
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_TRUE(ferun::test::temporariesBeside(blocked).empty());
    openMenu();
    menu.getNavigationList()->selectItem("saveGame", true);
    click(saveScreen, *saveScreen.getNewButton());
    type("Blocked");
    EXPECT_FALSE(namePanel.getSaveButton()->isEnabled());
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    click(namePanel, *namePanel.getCancelButton());
    click(saveScreen, *saveScreen.getCancelButton());
    fs::remove_all(blocked);
    menu.getNavigationList()->selectItem("continue", true);

    // The quick-save key starts a series, newest as number 1.
    const std::int32_t f5 = application().getInput()->getKeyboard().getKey("F5");
    for (int round = 0; round < 2; ++round) {
        pressKey(f5, 0);
        world().waitForSave();
    }
    EXPECT_TRUE(fs::is_regular_file(folder / "Quick Save 1.BrennixSave"));
    EXPECT_TRUE(fs::is_regular_file(folder / "Quick Save 2.BrennixSave"));
    // Quick load reads the running game's own folder: a network game's has no quick save, so
    // nothing is hidden and nothing loads.
    world().getWorldParameters().multiplayer = true;
    EXPECT_FALSE(loadScreen.quickLoad());
    world().getWorldParameters().multiplayer = false;
    EXPECT_FALSE(gui().getLoadScreen()->isVisible());
    EXPECT_TRUE(worldScreen.isVisible());

    // A change of seat saves into the auto series, as does the start of turn group 0, unless
    // auto saves are off; a start of another group saves nothing.
    {
        namespace bw = brennix::world;
        ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
        const std::string autoSaves = configuration.get("General/AutoSave");
        const auto numbered = [&](int number) {
            return folder / ("Auto Save " + std::to_string(number) + ".BrennixSave");
        };
        bw::PlayerManager& players = world().getPlayerManager();
        const std::int32_t group = players.getCurrentTurnGroup();
        configuration.setBool("General/AutoSave", false);
        saveScreen.onMessage(bw::ControllerChangedMessage(world()));
        players.setCurrentTurnGroup(0);
        saveScreen.onMessage(bw::TurnStartedMessage(world()));
        world().waitForSave();
        EXPECT_FALSE(fs::exists(numbered(1)));
        configuration.setBool("General/AutoSave", true);
        saveScreen.onMessage(bw::ControllerChangedMessage(world()));
        saveScreen.onMessage(bw::TurnStartedMessage(world()));
        players.setCurrentTurnGroup(1);
        saveScreen.onMessage(bw::TurnStartedMessage(world()));
        players.setCurrentTurnGroup(group);
        world().waitForSave();
        EXPECT_TRUE(fs::is_regular_file(numbered(1)));
        EXPECT_TRUE(fs::is_regular_file(numbered(2)));
        EXPECT_FALSE(fs::exists(numbered(3)));
        fs::remove(numbered(1));
        fs::remove(numbered(2));
        configuration.set("General/AutoSave", autoSaves);
    }
    fs::last_write_time(first, fs::file_time_type::clock::now() - std::chrono::minutes(10));

    // A save this version cannot read is refused where it is chosen; the game goes on.
    ferun::test::writeFile(folder / "Broken.BrennixSave", "not a save");
    openMenu();
    menu.getNavigationList()->selectItem("loadGame", true);
    ASSERT_TRUE(loadScreen.isVisible());
    EXPECT_EQ(listedSaves(loadScreen),
              (std::vector<std::string>{"Broken.BrennixSave", "Quick Save 1.BrennixSave", "Quick Save 2.BrennixSave",
                                        "First.BrennixSave"}));
    EXPECT_FALSE(loadScreen.load(folder / "Broken.BrennixSave"));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(world().isGameLoaded());
    click(panel, *panel.getOKButton());
    fs::remove(folder / "Broken.BrennixSave");

    // The shipped scenarios are listed like saves but begin with a double press alone, and the
    // installation's files are never deleted from here; an installation without any lists none.
    {
        const ferun::test::TempDirectory scenarios;
        const fs::path shipped = loadScreen.getScenariosDirectory();
        ferun::gui::List& folders = *loadScreen.getNavigationList();
        const auto showScenarios = [&](const fs::path& directory) {
            loadScreen.setScenariosDirectory(directory);
            folders.selectItem(static_cast<ferun::gui::ListItem*>(nullptr), false);
            folders.selectItem("scenarios", true);
        };
        showScenarios(scenarios / "Missing" / "");
        EXPECT_TRUE(loadScreen.isShowingScenarios());
        EXPECT_TRUE(listedSaves(loadScreen).empty());
        EXPECT_FALSE(loadScreen.getMessageLabel()->isVisible());
        fs::copy_file(first, scenarios / "Meeting.BrennixSave");
        showScenarios(scenarios.getPath() / "");
        ASSERT_EQ(listedSaves(loadScreen), std::vector<std::string>{"Meeting.BrennixSave"});
        EXPECT_FALSE(loadScreen.getDeleteButton()->isEnabled());
        EXPECT_FALSE(loadScreen.getEnterButton()->isEnabled());
        loadScreen.deleteSelectedSave();
        EXPECT_TRUE(fs::is_regular_file(scenarios / "Meeting.BrennixSave"));
        loadScreen.setScenariosDirectory(shipped);
        folders.selectItem("singlePlayer", true);
        EXPECT_FALSE(loadScreen.isShowingScenarios());
        EXPECT_TRUE(loadScreen.getDeleteButton()->isEnabled());
    }

    // "First" loads behind the load screen and the world it brings is the one that was saved.
    loadScreen.refresh();
    loadScreen.getFileList()->selectItem(first.string(), true);
    ASSERT_TRUE(loadScreen.getEnterButton()->isEnabled());
    click(loadScreen, *loadScreen.getEnterButton());
    EXPECT_TRUE(gui().getLoadScreen()->isVisible());
    ASSERT_TRUE(frameUntil(
        [&] { return worldScreen.isVisible() && worldScreen.isInteractive() && !gui().getLoadScreen()->isVisible(); }, 600));
    EXPECT_TRUE(world().isLoadedFromSave());
    ASSERT_TRUE(world().saveToFile(folder / "Again.BrennixSave"));
    world().waitForSave();
    EXPECT_TRUE(ferun::test::readFile(folder / "Again.BrennixSave") == firstBytes);

    // A save whose world is cut short fails while it loads: the game ends at the main menu with
    // the reason.
    const fs::path cut = folder / "Cut.BrennixSave";
    ferun::test::writeFile(cut, firstBytes.substr(0, firstBytes.size() / 2));
    ASSERT_TRUE(worldScreen.getLoadGameHUD()->load(cut));
    ASSERT_TRUE(frameUntil([&] { return gui().getMenuScreen()->isVisible() && !gui().getLoadScreen()->isVisible(); }, 600));
    EXPECT_FALSE(world().isGameLoaded());
    EXPECT_FALSE(worldScreen.isVisible());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_NE(caption(panel.getInfoLabel()).find("could not be loaded"), std::string::npos) << caption(panel.getInfoLabel());
    click(panel, *panel.getOKButton());
    fs::remove(cut);

    // The main menu continues the newest save this version can load.
    brennix::gui::menu::MainMenuHUD& mainMenu = *gui().getMenuScreen()->getMainMenuHUD();
    ASSERT_TRUE(frameUntil([&] { return mainMenu.isVisible(); }, 60));
    mainMenu.setVisible(false, false, false);
    mainMenu.setVisible(true, true, false);
    ferun::gui::ListItem& continueEntry = *mainMenu.getNavigationList()->findItem("continue");
    ASSERT_TRUE(continueEntry.isEnabled());
    // A save to continue is the likely choice, a new game no longer.
    ferun::core::ColorManager& colors = application().getCore()->getColorManager();
    EXPECT_TRUE(sameColor(entryLabel(mainMenu, "continue")->getColor(), colors.get("GUI/Red")));
    EXPECT_TRUE(sameColor(entryLabel(mainMenu, "newGame")->getColor(), colors.get("GUI/Text")));
    EXPECT_TRUE(mainMenu.getNavigationList()->findItem("loadGame")->isEnabled());
    mainMenu.getNavigationList()->selectItem("continue", true);
    ASSERT_TRUE(frameUntil(
        [&] { return worldScreen.isVisible() && worldScreen.isInteractive() && !gui().getLoadScreen()->isVisible(); }, 600));
    EXPECT_TRUE(world().isLoadedFromSave());
    leaveGame();

    // The quick-load key loads "Quick Save 1" from any page of the menu, here the main menu's
    // load screen; the page goes with the menu, and the way back shows the main menu alone.
    brennix::gui::menu::MenuScreen& menuScreen = *gui().getMenuScreen();
    brennix::gui::LoadGameHUD& menuLoadScreen = *menuScreen.getLoadGameHUD();
    ASSERT_TRUE(frameUntil([&] { return mainMenu.isVisible(); }, 60));
    mainMenu.getNavigationList()->selectItem("loadGame", true);
    ASSERT_TRUE(menuLoadScreen.isVisible());
    EXPECT_FALSE(mainMenu.isVisible());
    EXPECT_EQ(menuLoadScreen.getPreviousComponent(), &mainMenu);
    EXPECT_FALSE(listedSaves(menuLoadScreen).empty());
    const std::int32_t f9 = application().getInput()->getKeyboard().getKey("F9");
    pressKey(f9, 0);
    EXPECT_EQ(menuLoadScreen.getPendingLoadPath(), folder / "Quick Save 1.BrennixSave");
    EXPECT_FALSE(menuLoadScreen.isVisible());
    EXPECT_TRUE(gui().getLoadScreen()->isVisible());
    ASSERT_TRUE(frameUntil(
        [&] { return worldScreen.isVisible() && worldScreen.isInteractive() && !gui().getLoadScreen()->isVisible(); }, 600));
    EXPECT_TRUE(world().isLoadedFromSave());
    leaveGame();
    EXPECT_TRUE(mainMenu.isVisible());
    EXPECT_FALSE(menuLoadScreen.isVisible());

    // Without a quick save the key does nothing on the extras, which stay.
    fs::remove(folder / "Quick Save 1.BrennixSave");
    mainMenu.getNavigationList()->selectItem("extra", true);
    ASSERT_TRUE(menuScreen.getExtraHUD()->isVisible());
    pressKey(f9, 0);
    EXPECT_TRUE(menuScreen.getExtraHUD()->isVisible());
    EXPECT_TRUE(menuScreen.isVisible());
    EXPECT_FALSE(gui().getLoadScreen()->isVisible());
    EXPECT_TRUE(menuLoadScreen.getPendingLoadPath().empty());
    menuScreen.getExtraHUD()->getNavigationList()->selectItem("back", true);
    EXPECT_TRUE(mainMenu.isVisible());
}


// A tip that explains the selection panel holds its mark while it shows, so that SelectNext only
// lets go of the unit. A load in the running game (the quick-load key) takes the tip away with
// the game it spoke of: the mark goes with it, and the loaded game's units are stepped through
// again. The keys of the quest log and of forcing the turn's end reach their buttons, the latter
// also when Control is let go before Space.
TEST_F(GameGUI, AfterALoadInTheRunningGameTheNextUnitIsSelectedAndTheViewKeysReachTheirButtons)
{
    namespace bw = brennix::world;
    removeSaves();
    startGame();
    brennix::gui::world::WorldScreen& worldScreen = *gui().getWorldScreen();
    brennix::gui::world::WorldHUD& hud = *worldScreen.getWorldHUD();
    brennix::gui::world::SelectionController& selection = worldScreen.getSelectionController();
    brennix::gui::world::TipPanel& tips = *gui().getTipPanel();
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    ferun::input::Keyboard& keyboard = application().getInput()->getKeyboard();
    const auto player = [] { return &world().getControlledPlayer(); };
    ASSERT_TRUE(frameUntil([&] { return player()->canAct() && !player()->getUnitsNeedingOrders().empty(); }, 600));

    // Only the tip of the units' panel is left to show, and it applies from turn 3 on.
    std::string shown;
    for (int id = 0; id < 57; ++id) {
        if (id != 10) {
            shown += (shown.empty() ? "" : ",") + std::to_string(id);
        }
    }
    configuration.set("General/ShownTips", shown);
    configuration.setBool("General/ShowTips", true);
    world().getWorldParameters().setTurn(3);
    hud.getReportPanel()->dismissAllReports();
    selection.selectUnit(*player()->getUnitsNeedingOrders().front());
    ASSERT_TRUE(frameUntil([&] { return tips.isVisible(); }, 60));
    ASSERT_EQ(tips.getActiveTip()->getId(), 10);
    ASSERT_TRUE(hud.getSelectionPanel()->isKeepHighlighted());

    const std::int32_t f5 = keyboard.getKey("F5");
    const std::int32_t f9 = keyboard.getKey("F9");
    pressKey(f5, 0);
    world().waitForSave();
    // The research screen stands open over the map while the game loads: it closes with the game
    // it showed, and its OK afterwards hands over nothing of that game.
    brennix::gui::world::ResearchHUD& research = *worldScreen.getResearchHUD();
    hud.onMessage(ferun::gui::ComponentClickedMessage(*hud.getResearchButton()));
    ASSERT_TRUE(research.isVisible());
    ASSERT_FALSE(research.getTechnologyListItems().empty());
    pressKey(f9, 0);
    ASSERT_TRUE(frameUntil(
        [&] { return worldScreen.isVisible() && worldScreen.isInteractive() && !gui().getLoadScreen()->isVisible(); }, 600));
    ASSERT_TRUE(world().isLoadedFromSave());
    EXPECT_FALSE(research.isVisible());
    research.onMessage(ferun::gui::ComponentClickedMessage(*research.getOKButton()));
    frame();
    if (const bw::Technology* current = player()->getResearch().getCurrent()) {
        EXPECT_EQ(current, player()->getResearch().findTechnology(current->getUpgrade().getName()));
    }
    EXPECT_FALSE(tips.isVisible());
    EXPECT_FALSE(hud.getSelectionPanel()->isKeepHighlighted()) << "no mark outlives the game of its tip";
    ASSERT_TRUE(frameUntil([&] { return player()->canAct() && !player()->getUnitsNeedingOrders().empty(); }, 600));
    selection.deselect();
    pressKey(keyboard.getKey("Tab"), 0);
    ASSERT_NE(selection.getSelectedUnit(), nullptr) << "SelectNext selects a unit of the loaded game";
    const bw::Unit* first = selection.getSelectedUnit();
    EXPECT_TRUE(first->needsOrders());
    configuration.setBool("General/ShowTips", false);

    // The quest log's key opens it once the player has a quest, as its button does.
    ASSERT_NE(player()->getQuests().startQuest("AlphaFoundations"), nullptr);
    ASSERT_TRUE(hud.getQuestsButton()->isEnabled());
    pressKey(keyboard.getKey("F2"), 0);
    ASSERT_TRUE(worldScreen.getQuestHUD()->isVisible());
    EXPECT_FALSE(hud.isVisible());
    brennix::gui::world::QuestHUD& questLog = *worldScreen.getQuestHUD();
    questLog.onMessage(ferun::gui::ComponentClickedMessage(*questLog.getOKButton()));
    ASSERT_TRUE(frameUntil([&] { return hud.isShown() && !questLog.isVisible(); }, 60));

    // Control, Space, Control let go, Space let go: the turn ends.
    ASSERT_FALSE(player()->isTurnEnded());
    const std::int32_t space = keyboard.getKey("Space");
    const std::int32_t control = keyboard.getKey("LeftControl");
    const auto key = [&](std::int32_t code, std::int32_t type, std::int32_t mods) {
        ferun::input::Event event;
        event.type = type;
        event.key = code;
        keyboard.setMods(mods);
        dispatch(event);
    };
    key(control, ferun::input::Event::KeyPressed, 2);
    key(space, ferun::input::Event::KeyPressed, 2);
    key(control, ferun::input::Event::KeyReleased, 0);
    key(space, ferun::input::Event::KeyReleased, 0);
    EXPECT_TRUE(player()->isTurnEnded());
    leaveGame();
}

namespace {

// What the host side hands its session: the announcements of the in-game menu.
class ServerAnnouncementRecord : public brennix::network::CommunicatorListener {
public:
    explicit ServerAnnouncementRecord(brennix::network::Network& network) : network(network)
    {
        network.getServerListeners().add(*this);
    }
    ~ServerAnnouncementRecord() override { network.getServerListeners().remove(*this); }

    using brennix::network::CommunicatorListener::onMessage;
    void onMessage(const brennix::network::AnnounceMessage& message) override
    {
        announcements.push_back(message.getKey() + ":" + (message.getArguments().empty() ? "" : message.getArguments()[0]) +
                                ":" + std::to_string(message.getConnectionID()));
    }

    std::vector<std::string> announcements;

private:
    brennix::network::Network& network;
};

std::string itemCaption(const ferun::gui::List& list, const std::string& name)
{
    const auto* item = dynamic_cast<const ferun::gui::LabeledListItem*>(list.findItem(name));
    return item != nullptr ? caption(item->getLabel()) : std::string();
}

} // namespace

// One started game for the in-game menu, the chat, the map's tool panels and the seat marks.
TEST_F(GameGUI, TheInGameMenuChatMapToolsAndSeatMarksActOnOneRunningGame)
{
    namespace bw = brennix::world;
    startGame();
    brennix::gui::world::WorldScreen& worldScreen = *gui().getWorldScreen();
    brennix::gui::world::WorldHUD& hud = *worldScreen.getWorldHUD();
    brennix::gui::world::MenuHUD& menu = *worldScreen.getMenuHUD();
    brennix::gui::SettingsHUD& settings = *worldScreen.getSettingsHUD();
    StatusPanel& panel = *gui().getStatusPanel();
    ferun::gui::List& entries = *menu.getNavigationList();
    bw::World& game = world();
    bw::parameter::WorldParameters& parameters = game.getWorldParameters();
    ferun::input::Keyboard& keyboard = application().getInput()->getKeyboard();
    const auto click = [](ferun::gui::ComponentListener& listener, ferun::gui::Component& button) {
        listener.onMessage(ferun::gui::ComponentClickedMessage(button));
    };
    const auto openMenu = [&] {
        click(*hud.getTopBar(), *hud.getTopBar()->getMenuButton());
        ASSERT_TRUE(menu.isVisible());
    };
    bw::Player& me = *game.findControlledPlayer();
    bw::Player* other = nullptr;
    game.getPlayerManager().forEach([&](bw::Player& player) {
        if (&player != &me && !player.isNeutral() && other == nullptr) {
            other = &player;
        }
    });
    ASSERT_NE(other, nullptr);

    // Without network the timer and turn commands stay out of the list; settings open from it
    // and lead back to it, and the world screen's key opens them over the HUD.
    openMenu();
    EXPECT_FALSE(entries.findItem("pauseTurnTimer")->isVisible());
    EXPECT_FALSE(entries.findItem("toggleSimultaneousTurns")->isVisible());
    EXPECT_TRUE(entries.findItem("surrender")->isEnabled());
    EXPECT_TRUE(entries.findItem("saveGame")->isVisible());
    EXPECT_TRUE(entries.findItem("loadGame")->isVisible());
    entries.selectItem("settings", true);
    ASSERT_TRUE(settings.isVisible());
    EXPECT_FALSE(menu.isVisible());
    click(settings, *settings.getOKButton());
    EXPECT_TRUE(menu.isVisible());
    entries.selectItem("continue", true);
    ASSERT_TRUE(frameUntil([&] { return hud.isShown(); }, 10));
    pressKey(keyboard.getKey("E"), ferun::input::Keyboard::control);
    ASSERT_TRUE(settings.isVisible());
    EXPECT_FALSE(hud.isVisible());
    click(settings, *settings.getOKButton());
    EXPECT_TRUE(hud.isVisible());

    // In a network game on the host: pausing stops the timer and tells everyone who did it.
    ServerAnnouncementRecord record(*application().getNetwork());
    parameters.multiplayer = true;
    game.getTurnTimer().setDuration(120);
    game.getTurnTimer().start();
    openMenu();
    ASSERT_TRUE(entries.findItem("pauseTurnTimer")->isVisible());
    EXPECT_TRUE(entries.findItem("toggleSimultaneousTurns")->isVisible());
    entries.selectItem("pauseTurnTimer", true);
    EXPECT_FALSE(game.getTurnTimer().isRunning());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(itemCaption(entries, "pauseTurnTimer"), "Start the turn timer");
    openMenu();
    entries.selectItem("pauseTurnTimer", true);
    EXPECT_TRUE(game.getTurnTimer().isRunning());
    EXPECT_EQ(record.announcements, (std::vector<std::string>{"Messages/TurnTimerPaused:" + me.getName() + ":-1",
                                                              "Messages/TurnTimerUnpaused:" + me.getName() + ":-1"}));

    // A joined machine only asks the host, for the timer as for a surrender.
    {
        ClientMessageRecord requests(*application().getNetwork());
        game.setAuthoritative(false);
        openMenu();
        // Saving and loading belong to the machine that keeps the world: the menu offers neither,
        // as the save screen's key opens nothing.
        EXPECT_FALSE(entries.findItem("saveGame")->isVisible());
        EXPECT_FALSE(entries.findItem("loadGame")->isVisible());
        entries.selectItem("pauseTurnTimer", true);
        pressKey(keyboard.getKey("S"), ferun::input::Keyboard::control);
        EXPECT_FALSE(worldScreen.getSaveGameHUD()->isVisible());
        menu.surrender();
        game.setAuthoritative(true);
        EXPECT_EQ(requests.requests, (std::vector<std::string>{"pause", "surrender"}));
        EXPECT_TRUE(game.getTurnTimer().isRunning());
        EXPECT_FALSE(me.isLost());
        EXPECT_EQ(record.announcements.size(), 2u);
    }

    // Turns one after another: every player outside group 0 is ready; together again, nobody is.
    ASSERT_TRUE(parameters.simultaneousTurns);
    for (const bool together : {false, true}) {
        ferun::test::LogCapture log;
        openMenu();
        entries.selectItem("toggleSimultaneousTurns", true);
        EXPECT_EQ(parameters.simultaneousTurns, together);
        EXPECT_TRUE(log.contains(together ? "Enabled simultaneous turns." : "Disabled simultaneous turns."));
        EXPECT_EQ(itemCaption(entries, "toggleSimultaneousTurns"),
                  together ? "Play turns one after another" : "Play turns together");
        EXPECT_EQ(game.getPlayerManager().getCurrentTurnGroup(), 0);
        game.getPlayerManager().forEach([&](const bw::Player& player) {
            if (!player.isLost() || player.isComputer()) {
                EXPECT_EQ(player.isTurnEnded(), !together && player.getTurnGroup() != 0) << player.getName();
            }
        });
    }
    game.getPlayerManager().setTurnProcessing(true);
    parameters.multiplayer = false;
    game.getTurnTimer().stop();
    game.getTurnTimer().setDuration(0);

    // A hotseat hand-over covers the map, passes the seat once the menu has faded in, ignores the
    // cancel key and ends with "continue", which starts the next player's turn.
    const std::string otherName = other->getName();
    other->setName("<b>Evil");
    game.getListeners().send(bw::ShowHotseatMenuMessage(game, *other));
    EXPECT_TRUE(menu.isHotseatHandOver());
    EXPECT_TRUE(menu.getBackgroundImage()->isVisible());
    EXPECT_NE(caption(menu.getTitleLabel()).find("\\<b>Evil"), std::string::npos) << caption(menu.getTitleLabel());
    EXPECT_FALSE(hud.isVisible());
    ASSERT_TRUE(frameUntil([&] { return game.getControllerID() == other->getID(); }, 10));
    EXPECT_FALSE(game.isUpdatesEnabled());
    EXPECT_FALSE(worldScreen.isSceneReady());
    pressKey(keyboard.getKey("Escape"), 0);
    EXPECT_TRUE(menu.isVisible());
    entries.selectItem("continue", true);
    EXPECT_FALSE(menu.isHotseatHandOver());
    EXPECT_FALSE(menu.getBackgroundImage()->isVisible());
    EXPECT_TRUE(game.isUpdatesEnabled());
    EXPECT_TRUE(worldScreen.isSceneReady());
    EXPECT_TRUE(hud.isVisible());
    other->setName(otherName);
    game.setControllerID(me.getID());
    game.getListeners().send(bw::ControllerChangedMessage(game));

    // The mixer panel waits for its key; reload gives the sounds and distances their definition
    // again and leaves the volumes alone.
    ferun::audio::Mixer& mixer = application().getAudio()->getMixer();
    brennix::gui::world::MixerPanel& mixerPanel = *hud.getMixerPanel();
    EXPECT_FALSE(mixerPanel.isVisible());
    pressKey(keyboard.getKey("M"), ferun::input::Keyboard::control);
    EXPECT_TRUE(mixerPanel.isVisible());
    const float musicVolume = mixer.getVolume("Music");
    mixer.setVolume(0.3f, "Music");
    boost::property_tree::ptree near;
    near.put_value("10");
    mixer.deserializeNode(ferun::core::Serializable::Node("referenceDistance", near));
    ASSERT_FLOAT_EQ(mixer.getReferenceDistance(), 10.0f);
    click(mixerPanel, *mixerPanel.getReloadButton());
    EXPECT_FLOAT_EQ(mixer.getReferenceDistance(), 256.0f);
    EXPECT_FLOAT_EQ(mixer.getVolume("Music"), 0.3f);
    mixer.setVolume(musicVolume, "Music");
    pressKey(keyboard.getKey("M"), ferun::input::Keyboard::control);
    EXPECT_FALSE(mixerPanel.isVisible());

    // A press on the minimap and a drag move the camera to the point under the cursor, past the
    // edge too (the camera keeps to the map), until the button's release; the panel stays put.
    brennix::gui::world::MinimapPanel& minimapPanel = *hud.getMinimapPanel();
    brennix::scene::CameraManager& cameras = application().getScene()->getCameraManager();
    EXPECT_FALSE(minimapPanel.isMovable());
    gui().rearrange();
    ferun::gui::Image& image = *minimapPanel.getImage();
    // The panel frames the picture the scene's minimap draws.
    EXPECT_EQ(image.getTexture(), &application().getScene()->getMinimap()->getTexture());
    const ferun::core::Vector corner = image.getPosition();
    const ferun::core::Vector size = image.getSize();
    ASSERT_GT(size.x, 0);
    minimapPanel.onMessage(ferun::gui::ComponentPressedMessage(image));
    ASSERT_TRUE(minimapPanel.isDragging());
    dispatchMouse(ferun::input::Event::CursorMoved, corner.x + size.x / 2, corner.y + size.y / 2);
    const ferun::core::Vector extent = game.getMapExtent();
    EXPECT_NEAR(cameras.getDestination().x, extent.x / 2, 1.0);
    EXPECT_NEAR(cameras.getDestination().y, extent.y / 2, 1.0);
    dispatchMouse(ferun::input::Event::CursorMoved, corner.x - size.x, corner.y + size.y / 2);
    const ferun::core::Vector clamped = cameras.getDestination();
    EXPECT_EQ(cameras.clamp(clamped).x, clamped.x);
    EXPECT_LT(clamped.x, extent.x / 2);
    dispatchMouse(ferun::input::Event::CursorMoved, corner.x + size.x / 4, corner.y + size.y / 2);
    dispatchMouse(ferun::input::Event::ButtonReleased, corner.x + size.x / 4, corner.y + size.y / 2, 0);
    EXPECT_FALSE(minimapPanel.isDragging());
    EXPECT_NEAR(cameras.getDestination().x, extent.x / 4, 1.0);
    image.setPreferredSize(ferun::core::Vector(300, 200, 0, 0));
    gui().rearrange();
    EXPECT_EQ(application().getScene()->getMinimap()->getSize().x, 300);
    // With a game, the pictures are made anew at once at the new size.
    EXPECT_EQ(application().getScene()->getMinimap()->getTexture().getImageWidth(), 300u);
    EXPECT_EQ(application().getScene()->getMinimap()->getBackgroundTexture().getImageHeight(), 200u);
    image.setPreferredSize(size);
    gui().rearrange();

    // The chat of a network game: a line holding mark-up, control characters and 100 kB shows as
    // its own text, cut at the longest line a chat box takes; nothing goes without a destination.
    parameters.multiplayer = true;
    hud.refreshChat();
    brennix::gui::ChatContainer& chat = *hud.getChatContainer();
    EXPECT_TRUE(chat.isVisible());
    EXPECT_EQ(itemNames(*chat.getDestinationDropList()), (std::vector<std::string>{"#All", "Player" + std::to_string(me.getID())}));
    EXPECT_EQ(selected(*chat.getDestinationDropList()), "#All");
    // The host's announcements came here too.
    ASSERT_EQ(chat.getOutputList()->getItemCount(), 2u);
    chat.clear();
    const std::string hostile = "<style color='1 0 0 1'/>red\nline\ttab\x01" + std::string(100000, 'x');
    chat.getInputTextBox()->setText(hostile);
    chat.send();
    ASSERT_EQ(chat.getOutputList()->getItemCount(), 1u);
    const auto* line = dynamic_cast<const ferun::gui::LabeledListItem*>(&chat.getOutputList()->getItem(0));
    ASSERT_NE(line, nullptr);
    const std::string shown = caption(line->getLabel());
    EXPECT_NE(shown.find("\\<style color='1 0 0 1'/>red line tab "), std::string::npos) << shown.substr(0, 200);
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    EXPECT_EQ(shown.find('\t'), std::string::npos);
    EXPECT_LT(shown.size(), ferun::core::limits::maxChatLineCharacters + 200);
    EXPECT_TRUE(chat.getInputTextBox()->getText().empty());
    // The host shows its own copies for another player only to that player.
    application().getNetwork()->getServerListeners().send(
        brennix::network::ChatMessage(&application().getNetwork()->getGameServer(), 7, me.getID(), 7, "for seven"));
    EXPECT_EQ(chat.getOutputList()->getItemCount(), 1u);
    chat.getDestinationDropList()->clear();
    chat.getInputTextBox()->setText("nobody");
    chat.send();
    EXPECT_EQ(chat.getOutputList()->getItemCount(), 1u);
    EXPECT_EQ(chat.getInputTextBox()->getText(), "nobody");
    // A long talk keeps its newest lines, the oldest go.
    chat.refreshDestinations();
    const std::uint32_t kept = ferun::core::limits::maxChatLinesShown;
    for (std::uint32_t index = 0; index < kept + 50; ++index) {
        chat.getInputTextBox()->setText("line " + std::to_string(index));
        chat.send();
    }
    ASSERT_EQ(chat.getOutputList()->getItemCount(), kept);
    const auto lineText = [&](std::uint32_t index) {
        return caption(dynamic_cast<const ferun::gui::LabeledListItem&>(chat.getOutputList()->getItem(index)).getLabel());
    };
    EXPECT_NE(lineText(0).find(": line 50"), std::string::npos) << lineText(0);
    EXPECT_NE(lineText(kept - 1).find(": line " + std::to_string(kept + 49)), std::string::npos) << lineText(kept - 1);
    // The view stood at the end as the lines came: the next frame shows the newest. One the player
    // scrolled back stays where it is as more come.
    ferun::gui::ScrollBar* lines = chat.getOutputList()->getVerticalScrollBar();
    ASSERT_NE(lines, nullptr);
    frame();
    EXPECT_GT(lines->getRange(), 0u);
    EXPECT_EQ(lines->getPosition(), lines->getRange());
    lines->setPosition(0);
    chat.getInputTextBox()->setText("while scrolled back");
    chat.send();
    frame();
    EXPECT_EQ(lines->getPosition(), 0u);
    chat.clear();
    parameters.multiplayer = false;
    hud.refreshChat();

    // Surrender asks first; confirmed, the player's headquarters are disbanded.
    const auto headquarters = [&] {
        std::size_t count = 0;
        for (const bw::Unit* unit : me.getUnits()) {
            count += unit->isHeadquarters() ? 1 : 0;
        }
        return count;
    };
    ASSERT_GT(headquarters(), 0u);
    openMenu();
    entries.selectItem("surrender", true);
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(menu.isVisible());
    click(panel, *panel.getCancelButton());
    EXPECT_GT(headquarters(), 0u);
    entries.selectItem("surrender", true);
    click(panel, *panel.getOKButton());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(frameUntil([&] { return headquarters() == 0 || me.isLost(); }, 30));
    leaveGame();

    // A lobby seat's marks: in a local game every other seat can go or change hands, but no
    // seat changes hands while turns are played together; in a network game only the host
    // kicks, and a human seat shows its ping in its class's colour.
    gui().getMenuScreen()->getLobbyHUD()->setupNewGame();
    bw::Player& host = *game.findControlledPlayer();
    other = nullptr;
    game.getPlayerManager().forEach([&](bw::Player& player) {
        if (&player != &host && !player.isNeutral() && other == nullptr) {
            other = &player;
        }
    });
    ASSERT_NE(other, nullptr);
    boost::property_tree::ptree empty;
    std::unique_ptr<ferun::gui::Component> made =
        gui().getFactory().createComponent(ferun::core::Serializable::Node("playerStatusContainer", empty));
    auto* marks = dynamic_cast<brennix::gui::PlayerStatusContainer*>(made.get());
    ASSERT_NE(marks, nullptr);
    // Players taking turns at this machine are told whose turn it is by name: the seat named for
    // one player alone is numbered while another human sits here too, and named again after.
    parameters.simultaneousTurns = false;
    application().getCore()->getConfiguration().set("General/UserName", "");
    host.setName("You");
    marks->setPlayer(other);
    marks->toggleHotseat();
    ASSERT_TRUE(parameters.isHotseat());
    EXPECT_EQ(host.getName(), "Player 1");
    EXPECT_EQ(other->getName(), "Player " + std::to_string(other->getID() + 1));
    marks->toggleHotseat();
    EXPECT_EQ(host.getName(), "You");
    EXPECT_EQ(other->getName(), "Computer");
    host.setName("Ada");
    marks->toggleHotseat();
    EXPECT_EQ(host.getName(), "Ada");
    marks->toggleHotseat();
    parameters.simultaneousTurns = true;
    marks->setPlayer(other);
    EXPECT_TRUE(marks->getKickButton()->isVisible());
    EXPECT_TRUE(marks->getToggleHotseatButton()->isVisible());
    EXPECT_FALSE(marks->getToggleHotseatButton()->isEnabled());
    EXPECT_FALSE(marks->getLatencyImage()->isVisible());
    parameters.multiplayer = true;
    other->setHuman(true);
    other->setComputer(false);
    marks->setPlayer(other);
    EXPECT_EQ(marks->getKickButton()->isVisible(), host.isHost());
    EXPECT_FALSE(marks->getToggleHotseatButton()->isVisible());
    ferun::core::ColorManager& colors = application().getCore()->getColorManager();
    for (const auto& [ping, color] : {std::pair{0.499, "GUI/Green"}, {0.5, "GUI/Yellow"}, {1.0, "GUI/Red"}}) {
        other->setPing(ping);
        game.getPlayerManager().getListeners().send(bw::PlayerPingUpdatedMessage(*other, game));
        EXPECT_TRUE(marks->getLatencyImage()->isVisible());
        EXPECT_EQ(marks->getLatencyImage()->getColor().toString(), colors.get(color, false).toString()) << ping;
    }
    const auto* hint = dynamic_cast<const ferun::gui::Label*>(marks->getLatencyImage()->getHintComponent());
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(caption(hint).find("1000 ms"), std::string::npos) << caption(hint);
    // A seat's row keeps its controls on its one line, none over another and all inside it,
    // whatever marks the seat shows, and ends a long name in dots: the host's own row (host,
    // latency and ready marks), a joined player's with the longest name a seat takes (latency,
    // ready, kick), and in a local game a computer seat's (kick and hotseat).
    {
        brennix::gui::menu::PlayerContainer row(gui());
        const auto expectOneLine = [&](bw::Player& seat, const std::string& what) {
            row.setPlayer(seat);
            row.rearrange();
            const ferun::core::Box outer = row.getBox();
            std::vector<const ferun::gui::Component*> shown;
            for (const ferun::gui::Component* child : row.getContent()->getChildren()) {
                if (child->isVisible() && child != row.getPlayerStatusContainer()) {
                    shown.push_back(child);
                }
            }
            for (const ferun::gui::Component* mark : row.getPlayerStatusContainer()->getChildren()) {
                if (mark->isVisible()) {
                    shown.push_back(mark);
                }
            }
            for (std::size_t first = 0; first < shown.size(); ++first) {
                const ferun::core::Box box = shown[first]->getBox();
                EXPECT_TRUE(box.getMin().x >= outer.getMin().x && box.getMax().x <= outer.getMax().x &&
                            box.getMin().y >= outer.getMin().y && box.getMax().y <= outer.getMax().y)
                    << what << ": " << shown[first]->getName() << " leaves the row";
                for (std::size_t second = first + 1; second < shown.size(); ++second) {
                    const ferun::core::Box other = shown[second]->getBox();
                    EXPECT_FALSE(box.getMin().x < other.getMax().x && other.getMin().x < box.getMax().x &&
                                 box.getMin().y < other.getMax().y && other.getMin().y < box.getMax().y)
                        << what << ": " << shown[first]->getName() << " over " << shown[second]->getName();
                }
            }
            const ferun::gui::Label& name = *row.getNameTextBox()->getLabel();
            EXPECT_EQ(name.getLines().size(), 1u) << what;
            EXPECT_LE(name.getTextWidth(), name.getSize().x) << what;
        };
        host.setHost(true);
        expectOneLine(host, "the host's own seat");
        const std::string shortName = other->getName();
        other->setName(std::string(32, 'W'));
        expectOneLine(*other, "a joined player's seat");
        other->setName(shortName);
        parameters.multiplayer = false;
        other->setHuman(false);
        other->setComputer(true);
        expectOneLine(*other, "a local computer seat");
        EXPECT_TRUE(row.getPlayerStatusContainer()->getToggleHotseatButton()->isVisible());
        parameters.multiplayer = true;
        other->setHuman(true);
        other->setComputer(false);
    }
    // The lobby's chat is the network game's: a page of its own behind its tab, in the place of
    // the parameters.
    brennix::gui::menu::LobbyHUD& lobby = *gui().getMenuScreen()->getLobbyHUD();
    lobby.setVisible(true, true, false);
    game.getListeners().send(bw::WorldParametersUpdatedMessage(game));
    EXPECT_TRUE(lobby.getChatButton()->isVisible());
    EXPECT_FALSE(lobby.getChatContainer()->isVisible());
    click(lobby, *lobby.getChatButton());
    EXPECT_TRUE(lobby.getChatContainer()->isVisible());
    EXPECT_FALSE(lobby.getBasicParametersContainer()->isVisible());
    EXPECT_EQ(selected(*lobby.getChatContainer()->getDestinationDropList()), "#All");
    // Back in a local game, turns played together take every other human seat to the computer;
    // the chat's tab goes, and its page with it.
    parameters.multiplayer = false;
    game.getListeners().send(bw::WorldParametersUpdatedMessage(game));
    EXPECT_FALSE(lobby.getChatButton()->isVisible());
    EXPECT_FALSE(lobby.getChatContainer()->isVisible());
    EXPECT_TRUE(lobby.getBasicParametersContainer()->isVisible());
    lobby.setVisible(false, true, false);
    EXPECT_TRUE(other->isComputer());
    EXPECT_FALSE(other->isHuman());
    // A kick takes the seat out; the marks let go of it before it is destroyed.
    const std::uint32_t otherID = other->getID();
    click(*marks, *marks->getKickButton());
    EXPECT_EQ(game.getPlayerManager().find(otherID), nullptr);
    EXPECT_EQ(marks->getPlayer(), nullptr);
}
