#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadGameHUD.h"
#include "Brennix/GUI/Menu/ExtraHUD.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Menu/MultiplayerHUD.h"
#include "Brennix/GUI/Menu/PlayerContainer.h"
#include "Brennix/GUI/PlayerStatusContainer.h"
#include "Brennix/GUI/SaveGameHUD.h"
#include "Brennix/GUI/SettingsHUD.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/Tip/Tip.h"
#include "Brennix/GUI/World/CompendiumHUD.h"
#include "Brennix/GUI/World/EndTurnButton.h"
#include "Brennix/GUI/World/MenuHUD.h"
#include "Brennix/GUI/World/QuestHUD.h"
#include "Brennix/GUI/World/ReportPanel.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/StatsPanel.h"
#include "Brennix/GUI/World/TipPanel.h"
#include "Brennix/GUI/World/TopBar.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Notification/CityGrownNotification.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/SavedGames.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/AbsoluteLayout.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/CheckBox.h"
#include "Ferun/GUI/Cinematic.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/ContentContainer.h"
#include "Ferun/GUI/DropList.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/FlowLayout.h"
#include "Ferun/GUI/HintContainer.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ListItem.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/Input/Event.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include "Brennix/GUI/Support/GUIGame.h"
#include "Brennix/GUI/Support/LayoutCheck.h"
#include "Brennix/GUI/Support/WindowPointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using brennix::test::GUIGame;
using brennix::test::LayoutCheck;
using brennix::test::LayoutFault;

struct Resolution {
    int width;
    int height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// A fault the check still finds and a later change is to mend: the table shrinks as screens are
// mended, and is empty once every screen reads.
struct ExpectedFault {
    // Empty for every resolution.
    std::string resolution;
    std::string screen;
    std::string kind;
    // Part of the component's path.
    std::string component;
};

// EXPECTED FAILURES: faults the check finds today, each to be mended and then removed from this
// table; a fault not listed here fails the test, and the run names the entries no longer found.
// {resolution (empty: any), screen, kind, part of the component's path}. A fault brought back that
// is not listed fails the test.
const std::vector<ExpectedFault> expectedFaults = {};

bool matches(const ExpectedFault& expected, const std::string& resolution, const std::string& screen,
             const LayoutFault& fault)
{
    return (expected.resolution.empty() || expected.resolution == resolution) && expected.screen == screen &&
           expected.kind == fault.kind && fault.component.find(expected.component) != std::string::npos;
}

// What the check finds beyond what it found before a test added parts of its own: the list, one
// line each for the failure's message, and whether a kind of fault stands at a path.
struct NewFaults {
    NewFaults(std::vector<LayoutFault> found, const std::vector<LayoutFault>& before) : list(std::move(found))
    {
        for (const LayoutFault& fault : before) {
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const LayoutFault& other) { return toString(other) == toString(fault); }),
                       list.end());
        }
        for (const LayoutFault& fault : list) {
            all += toString(fault) + "\n";
        }
    }

    bool has(const std::string& kind, const std::string& path) const
    {
        return std::any_of(list.begin(), list.end(),
                           [&](const LayoutFault& fault) { return fault.kind == kind && fault.component == path; });
    }

    std::vector<LayoutFault> list;
    std::string all;
};

// The parts a test of the check adds over the menu, each named and kept until the test ends.
class AddedParts {
public:
    explicit AddedParts(ferun::gui::GUI& gui) : gui(gui) {}

    template <class Part>
    Part& make(std::unique_ptr<Part> part, const std::string& name)
    {
        part->setName(name);
        Part& made = *part;
        parts.push_back(std::move(part));
        return made;
    }

    // A transparent layer over the whole screen, as the HUD's regions are.
    ferun::gui::Container& layer(const std::string& name)
    {
        auto& made = make(std::make_unique<ferun::gui::Container>(gui), name);
        made.setLayout(std::make_unique<ferun::gui::AbsoluteLayout>());
        made.setPreferredSize(ferun::core::Vector(ferun::gui::Component::fillParent,
                                                  ferun::gui::Component::fillParent, 0, 1));
        return made;
    }

private:
    ferun::gui::GUI& gui;
    std::vector<std::unique_ptr<ferun::gui::Component>> parts;
};

// The game started once on a virtual screen that holds the largest resolution, walked through
// every screen and panel a player meets, at each resolution.
class ScreenLayout : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        GUIGame::Settings settings = {{"Video/WindowedResolution", "1280x720"},
                                      {"General/ShowCinematics", "0"},
                                      {"General/AutoCycleUnits", "0"}};
        const GUIGame::Settings& small = GUIGame::smallGame();
        settings.insert(settings.end(), small.begin(), small.end());
        started = std::make_unique<GUIGame>(GUIGame::Options{.settings = settings,
                                                             .frame = [] { step(1.0 / 30.0); },
                                                             .screenWidth = 1920,
                                                             .screenHeight = 1080});
        ASSERT_TRUE(started->reachMenu(600));
    }

    static void TearDownTestSuite() { started.reset(); }

    static brennix::Application& application() { return started->getApplication(); }
    static brennix::gui::GUI& gui() { return started->getGUI(); }
    static brennix::world::World& world() { return started->getWorld(); }
    static brennix::gui::menu::MenuScreen& menu() { return *gui().getMenuScreen(); }
    static brennix::gui::world::WorldScreen& worldScreen() { return *gui().getWorldScreen(); }
    static brennix::gui::world::WorldHUD& hud() { return *worldScreen().getWorldHUD(); }

    // One frame of the main loop without drawing, laid out as drawing lays it out.
    static void step(double seconds)
    {
        gui().update(seconds);
        gui().rearrange();
        // The glyphs the labels asked for, as a drawn frame builds them.
        application().getVideo()->getFontManager().buildAll(1);
    }

    // Every pending layout done: a frame lays out one changed part, so after a page filled many
    // at once the frames to come would still move things.
    static void finishLayout()
    {
        for (int round = 0; round < 1000; ++round) {
            bool scheduled = false;
            if (!gui().checkRearrangeRequired(scheduled)) {
                return;
            }
            gui().rearrangeIfRequired();
        }
        ADD_FAILURE() << "the layout does not settle";
    }

    // Until the effects have run out (a few frames of a tenth of a second each), and a frame more.
    static void settle()
    {
        // Long frames: a fade of half a second ends in one.
        ferun::gui::effect::EffectManager& effects = gui().getEffectManager();
        for (int frame = 0; frame < 20 && !effects.getModels().empty(); ++frame) {
            step(0.5);
        }
        step(0.1);
        finishLayout();
    }

    static void dispatch(std::int32_t type, const ferun::core::Vector& at, std::int32_t button = -1)
    {
        started->dispatchMouse(type, at, button);
    }

    static ferun::core::Vector centreOf(const ferun::gui::Component& component) { return started->centreOf(component); }

    // A press and release of the left button on the component, as the pointer gives them.
    static void press(const ferun::gui::Component& component)
    {
        const ferun::core::Vector at = centreOf(component);
        dispatch(ferun::input::Event::CursorMoved, at);
        dispatch(ferun::input::Event::ButtonPressed, at, 0);
        dispatch(ferun::input::Event::ButtonReleased, at, 0);
    }

    static void click(ferun::gui::Component& component)
    {
        component.getListeners().send(ferun::gui::ComponentClickedMessage(component));
    }

    static void setResolution(const Resolution& resolution)
    {
        ferun::video::Display& display = application().getVideo()->getDisplay();
        display.setDisplayMode(display.getMode(), ferun::video::Display::Resolution(static_cast<float>(resolution.width),
                                                                                    static_cast<float>(resolution.height)));
        application().getCore()->getConfiguration().setInt("Video/GUIScale", -1);
        gui().applyGUIScale();
        settle();
        ASSERT_EQ(gui().getSize().x, static_cast<float>(resolution.width));
        ASSERT_EQ(gui().getSize().y, static_cast<float>(resolution.height));
    }

    // One frame drawn as the main loop draws it, written where the screenshots go.
    static void writePicture(const std::filesystem::path& path)
    {
        std::vector<std::uint8_t> pixels = started->drawFrame();
        // The picture's alpha is the GUI's coverage; the window shows it opaque.
        for (std::size_t at = 3; at < pixels.size(); at += 4) {
            pixels[at] = 255;
        }
        std::filesystem::create_directories(path.parent_path());
        const ferun::core::Vector& size =
            application().getVideo()->getTextureManager().get("Display", false).getSize();
        ferun::video::PNG::write(path, pixels, size, 32);
    }

    static inline std::unique_ptr<GUIGame> started;
};

// Open drop lists close, as a press elsewhere closes them.
void closeDropLists(ferun::gui::Component& component)
{
    if (auto* dropList = dynamic_cast<ferun::gui::DropList*>(&component)) {
        if (dropList->getList()->isVisible()) {
            dropList->getList()->setVisible(false, true, false);
        }
    }
    if (auto* container = dynamic_cast<ferun::gui::Container*>(&component)) {
        for (ferun::gui::Component* child : container->getChildren()) {
            closeDropLists(*child);
        }
    }
}

// Every menu page back to the main menu, nothing over it.
void showMainMenuOnly(brennix::gui::menu::MenuScreen& menu, brennix::gui::GUI& gui)
{
    closeDropLists(menu);
    for (ferun::gui::Component* page : std::initializer_list<ferun::gui::Component*>{
             menu.getExtraHUD(), menu.getCreditsHUD(), menu.getModsHUD(), menu.getPatchNotesHUD(),
             menu.getSelectFactionHUD(), menu.getLobbyHUD(), menu.getMultiplayerHUD(), menu.getDirectConnectHUD(),
             menu.getLoadGameHUD(), menu.getSettingsHUD()}) {
        if (page != nullptr && page->isVisible()) {
            page->setVisible(false, true, false);
        }
    }
    if (gui.getStatusPanel()->isVisible()) {
        gui.getStatusPanel()->setVisible(false, true, false);
    }
    menu.getMainMenuHUD()->setVisible(true, true, false);
}

// The first shown component of that name under the given one.
ferun::gui::Component* findShown(ferun::gui::Component& component, const std::string& name)
{
    if (!component.isVisible()) {
        return nullptr;
    }
    if (component.getName() == name) {
        return &component;
    }
    if (auto* container = dynamic_cast<ferun::gui::Container*>(&component)) {
        for (ferun::gui::Component* child : container->getChildren()) {
            if (ferun::gui::Component* found = findShown(*child, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

struct ScreenCase {
    std::string name;
    // From the phase's plain state (the main menu, or the world HUD with the hero selected).
    std::function<void()> show;
};

// Between the smallest screens and the largest, a screen whose size is fixed reads as it reads at
// both ends: 1600 x 900 walks only the screens whose lists take the room the screen has.
bool isWalkedAt(const Resolution& resolution, const ScreenCase& screen)
{
    if (resolution.width != 1600 || resolution.height != 900) {
        return true;
    }
    static const char* const growing[] = {"settings", "lobby", "research", "statistics"};
    return std::any_of(std::begin(growing), std::end(growing),
                       [&](const char* name) { return screen.name.rfind(name, 0) == 0; });
}

// One part with each fault the check knows, over the main menu: each is found and named.
TEST_F(ScreenLayout, TheCheckNamesEachKindOfFault)
{
    using ferun::core::Vector;
    setResolution({1280, 720});
    showMainMenuOnly(menu(), gui());
    settle();
    // Only what the menu itself shows, which the walk reads as it is.
    const LayoutCheck check(gui(), {});
    const std::vector<LayoutFault> before = check.run();

    ferun::video::Texture& white = application().getVideo()->getTextureManager().get("GUI/White", false);
    AddedParts parts(gui());
    const auto make = [&parts](auto part, const std::string& name) -> auto& {
        return parts.make(std::move(part), name);
    };
    auto& layers = parts.layer("faults");
    const auto layer = [&](const std::string& name) -> ferun::gui::Container& {
        ferun::gui::Container& made = parts.layer(name);
        layers.addChild(made);
        return made;
    };
    const auto picture = [&](ferun::gui::Container& into, const std::string& name, float x, float y, float width) {
        auto& image = make(std::make_unique<ferun::gui::Image>(gui()), name);
        image.setTexture(&white);
        image.setPreferredSize(Vector(width, 20, 0, 1));
        image.setPreferredPosition(Vector(x, y, 0, 1));
        into.addChild(image);
    };
    // Text: a caption wider than its label, neither wrapped nor cut.
    auto& label = make(std::make_unique<ferun::gui::Label>(gui()), "longLabel");
    label.setWordWrap(false);
    label.setWordCut(false);
    label.setCaption(ferun::core::UTF32String(std::string("A caption far wider than its label")));
    label.setPreferredSize(Vector(40, 24, 0, 1));
    label.setPreferredPosition(Vector(10, 10, 0, 1));
    layer("textLayer").addChild(label);
    // Overlap: pictures of two layers at one place.
    picture(layer("firstLayer"), "lower", 10, 100, 60);
    picture(layer("secondLayer"), "upper", 30, 105, 60);
    // Off screen: a picture beyond the right edge.
    picture(layer("edgeLayer"), "beyond", 1250, 200, 100);
    // Scroll: content that does not fit, its bars hidden.
    auto& scrolled = make(std::make_unique<ferun::gui::ScrollableContainer>(gui()), "scrolled");
    scrolled.setPreferredSize(Vector(100, 60, 0, 1));
    scrolled.setPreferredPosition(Vector(10, 300, 0, 1));
    scrolled.setHideScrollBars(true);
    for (const char* row : {"row1", "row2", "row3", "row4"}) {
        picture(*scrolled.getScrollableContent(), row, 0, 0, 80);
    }
    layer("scrollLayer").addChild(scrolled);
    // Scroll: a bar shown whose range falls short of its content.
    auto& stale = make(std::make_unique<ferun::gui::ScrollableContainer>(gui()), "stale");
    stale.setPreferredSize(Vector(100, 60, 0, 1));
    stale.setPreferredPosition(Vector(200, 300, 0, 1));
    for (const char* row : {"staleRow1", "staleRow2", "staleRow3", "staleRow4"}) {
        picture(*stale.getScrollableContent(), row, 0, 0, 80);
    }
    layer("staleLayer").addChild(stale);
    // Gap: a hidden part between two shown ones of a flow.
    auto& flow = make(std::make_unique<ferun::gui::Container>(gui()), "column");
    flow.setLayout(std::make_unique<ferun::gui::FlowLayout>());
    static_cast<ferun::gui::FlowLayout&>(flow.getLayout()).setDirection(ferun::gui::FlowLayout::Direction::TopToBottom);
    flow.setPreferredSize(Vector(ferun::gui::Component::wrapContent, ferun::gui::Component::wrapContent, 0, 1));
    flow.setPreferredPosition(Vector(400, 300, 0, 1));
    for (const char* row : {"shown1", "hidden", "shown2"}) {
        picture(flow, row, 0, 0, 80);
    }
    layer("gapLayer").addChild(flow);
    // Background: an open drop list whose list draws nothing under its entries.
    auto& dropList = make(std::make_unique<ferun::gui::DropList>(gui()), "bareList");
    dropList.setPreferredPosition(Vector(600, 300, 0, 1));
    auto entry = std::make_unique<ferun::gui::LabeledListItem>(gui());
    entry->getLabel()->setCaption(ferun::core::UTF32String(std::string("Entry")));
    dropList.addItem(std::move(entry));
    layer("listLayer").addChild(dropList);

    gui().addChild(layers);
    settle();
    flow.getChildren()[1]->setVisible(false, true, false);
    dropList.getList()->getSurface()->setTexture(nullptr);
    ASSERT_TRUE(stale.getVerticalScrollBar()->isVisible());
    stale.getVerticalScrollBar()->setTotal(stale.getVerticalScrollBar()->getPage() + 4);
    press(*dropList.getSelectedItemContainer());
    settle();
    std::vector<LayoutFault> ran = check.run();
    layers.removeFromParent();
    settle();
    const NewFaults found(std::move(ran), before);
    EXPECT_TRUE(found.has("text", "faults/textLayer/longLabel")) << found.all;
    EXPECT_TRUE(found.has("overlap", "faults/secondLayer/upper")) << found.all;
    EXPECT_TRUE(found.has("off screen", "faults/edgeLayer/beyond")) << found.all;
    EXPECT_TRUE(found.has("scroll", "faults/scrollLayer/scrolled")) << found.all;
    EXPECT_TRUE(found.has("scroll", "faults/staleLayer/stale")) << found.all;
    EXPECT_TRUE(found.has("gap", "faults/gapLayer/column")) << found.all;
    EXPECT_TRUE(found.has("background", "faults/listLayer/bareList/list")) << found.all;
    EXPECT_EQ(found.list.size(), 7u) << found.all;
}

// With the menu's clip hidden nothing is drawn under the parts, as over the map: a box with nothing
// on its background, one whose parts leave a wide strip of it empty and text standing on nothing are
// each found and named; text on a panel, text that glows and a box that its parts fill are not.
TEST_F(ScreenLayout, TheCheckSeesAnEmptyBoxAndTextStandingOnNothing)
{
    using ferun::core::Vector;
    setResolution({1280, 720});
    showMainMenuOnly(menu(), gui());
    ferun::gui::Cinematic& clip = *menu().getCinematic();
    clip.setVisible(false, true, false);
    settle();
    const LayoutCheck check(gui(), {});
    const std::vector<LayoutFault> before = check.run();

    ferun::video::Texture& white = application().getVideo()->getTextureManager().get("GUI/White", false);
    AddedParts parts(gui());
    const auto make = [&parts](auto part, const std::string& name) -> auto& {
        return parts.make(std::move(part), name);
    };
    auto& layer = parts.layer("grounds");
    const auto label = [&](ferun::gui::Container& into, const std::string& name, const std::string& caption,
                           float x, float y) -> ferun::gui::Label& {
        auto& made = make(std::make_unique<ferun::gui::Label>(gui()), name);
        made.setCaption(ferun::core::UTF32String(caption));
        made.setPreferredSize(Vector(200, 24, 0, 1));
        made.setPreferredPosition(Vector(x, y, 0, 1));
        into.addChild(made);
        return made;
    };
    const auto box = [&](const std::string& name, float x, float y, float height) -> ferun::gui::ContentContainer& {
        auto& made = make(std::make_unique<ferun::gui::ContentContainer>(gui()), name);
        made.getSurface()->setTexture(&white);
        made.getSurface()->setColor(ferun::core::Color(0.1f, 0.1f, 0.1f, 0.9f));
        made.setPreferredSize(Vector(240, height, 0, 1));
        made.setPreferredPosition(Vector(x, y, 0, 1));
        made.getContent()->setLayout(std::make_unique<ferun::gui::AbsoluteLayout>());
        layer.addChild(made);
        return made;
    };
    label(layer, "bare", "On nothing", 40, 40);
    label(layer, "glowing", "<style glowColor='0 0 0 1'/>Glowing", 40, 80);
    box("empty", 300, 40, 100);
    label(*box("filled", 300, 200, 60).getContent(), "onPanel", "On a panel", 8, 8);
    label(*box("strip", 600, 40, 200).getContent(), "atTheFoot", "At the foot", 8, 160);

    gui().addChild(layer);
    settle();
    std::vector<LayoutFault> ran = check.run();
    layer.removeFromParent();
    clip.setVisible(true, true, false);
    settle();
    const NewFaults found(std::move(ran), before);
    EXPECT_TRUE(found.has("bare text", "grounds/bare")) << found.all;
    EXPECT_TRUE(found.has("empty box", "grounds/empty")) << found.all;
    EXPECT_TRUE(found.has("empty box", "grounds/strip")) << found.all;
    EXPECT_EQ(found.list.size(), 3u) << found.all;
}

// A hotseat game needs turns one after another: the player's mouse, through the X server and the
// window, opens the lobby's advanced tab, wheels its option into view and switches it off, and
// then hands the computer's seat to a second player at this machine.
TEST_F(ScreenLayout, AHotseatGameIsSetUpInTheLobbyThroughItsScrolledAdvancedTab)
{
    setResolution({1280, 720});
    showMainMenuOnly(menu(), gui());
    settle();
    brennix::test::WindowPointer pointer(*started, [] { step(1.0 / 30.0); });
    ASSERT_TRUE(pointer.isReady());
    // A left click in the component's middle, and the frames until what it shows has settled.
    const auto pressOn = [&](const ferun::gui::Component& component) {
        const bool pressed = pointer.press(component);
        settle();
        return pressed;
    };
    brennix::gui::menu::LobbyHUD& lobby = *menu().getLobbyHUD();
    ferun::gui::ListItem* newGame = menu().getMainMenuHUD()->getNavigationList()->findItem("newGame");
    ASSERT_NE(newGame, nullptr);
    ASSERT_TRUE(pressOn(*newGame));
    ASSERT_TRUE(lobby.isShown());
    ASSERT_TRUE(pressOn(*lobby.getAdvancedParametersButton()));
    auto& advanced = dynamic_cast<ferun::gui::ScrollableContainer&>(*lobby.getAdvancedParametersContainer());
    ASSERT_TRUE(advanced.isShown());
    auto* simultaneous = dynamic_cast<ferun::gui::CheckBox*>(findShown(advanced, "simultaneousTurnsCheckBox"));
    ASSERT_NE(simultaneous, nullptr);
    ASSERT_TRUE(simultaneous->isChecked()) << "turns are played together by default";
    const ferun::core::Box area = advanced.getVisibleContentContainer()->getBox();
    const auto inView = [&] {
        const ferun::core::Box box = simultaneous->getBox();
        return box.getMin().y >= area.getMin().y && box.getMax().y <= area.getMax().y;
    };
    EXPECT_FALSE(inView()) << "the option lies below the tab's first rows";
    // The pointer over the tab's middle, where a caption takes no input.
    ASSERT_TRUE(pointer.pointAt(centreOf(advanced)));
    for (int notch = 0; notch < 100 && !inView(); ++notch) {
        ASSERT_TRUE(pointer.scroll(1));
    }
    ASSERT_TRUE(inView()) << "the wheel scrolls the tab down to the option";
    ASSERT_TRUE(pressOn(*simultaneous));
    EXPECT_FALSE(simultaneous->isChecked());
    EXPECT_FALSE(world().getWorldParameters().simultaneousTurns);

    // The computer's seat goes to a second player here.
    brennix::gui::menu::PlayerContainer* second = nullptr;
    for (const auto& row : lobby.getPlayerRows()) {
        if (row->getPlayer() != nullptr && row->getPlayer()->isComputer() && !row->getPlayer()->isControlledPlayer()) {
            second = row.get();
            break;
        }
    }
    ASSERT_NE(second, nullptr);
    const auto hotseat = [&]() -> ferun::gui::Button& {
        return *second->getPlayerStatusContainer()->getToggleHotseatButton();
    };
    ASSERT_TRUE(hotseat().isShown());
    ASSERT_TRUE(hotseat().isEnabled()) << "with turns one after another a seat can change hands";
    ASSERT_TRUE(pressOn(hotseat()));
    EXPECT_TRUE(world().getWorldParameters().isHotseat());

    // Back as it was, for the next new game of the suite.
    ASSERT_TRUE(pressOn(hotseat()));
    ASSERT_TRUE(pressOn(*simultaneous));
    EXPECT_TRUE(world().getWorldParameters().simultaneousTurns);
    EXPECT_FALSE(world().getWorldParameters().isHotseat());
    ASSERT_TRUE(pressOn(*lobby.getCancelButton()));
    EXPECT_FALSE(lobby.isShown());
    ASSERT_TRUE(pointer.pointAt(ferun::core::Vector(2, 2, 0, 1)));
    showMainMenuOnly(menu(), gui());
    settle();
}

TEST_F(ScreenLayout, EveryScreenAtEveryResolutionKeepsItsTextInsideItsPartsApartOnScreenBackedAndScrollable)
{
    // The narrowest and the lowest screens the settings offer (a desktop of 1024 x 768, a wide one of
    // 1280 x 720), then larger ones, where the screens' lists take the room they have.
    const std::vector<Resolution> resolutions = {{brennix::gui::SettingsHUD::smallestWidth, 768},
                                                 {1280, brennix::gui::SettingsHUD::smallestHeight},
                                                 {1600, 900},
                                                 {1920, 1080}};
    std::vector<Resolution> distinct;
    for (const Resolution& resolution : resolutions) {
        if (std::none_of(distinct.begin(), distinct.end(), [&](const Resolution& other) {
                return other.width == resolution.width && other.height == resolution.height;
            })) {
            distinct.push_back(resolution);
        }
    }
    const char* pictures = std::getenv("BRENNIX_LAYOUT_PICTURES");
    // By hand, the walk may keep to the screens whose names hold this text.
    const char* only = std::getenv("BRENNIX_LAYOUT_ONLY");
    const auto wanted = [only](const ScreenCase& screen) {
        return only == nullptr || screen.name.find(only) != std::string::npos;
    };
    // The news in their narrow column: an entry's hint shows its whole summary.
    const LayoutCheck::Options options{.shortenedByDesign = {"notificationList/"}};
    std::vector<std::string> unexpected;
    std::vector<bool> seen(expectedFaults.size(), false);
    int pictureNumber = 0;

    const auto checkScreen = [&](const Resolution& resolution, const std::string& screen) {
        settle();
        const LayoutCheck check(gui(), options);
        for (const LayoutFault& fault : check.run()) {
            bool known = false;
            for (std::size_t index = 0; index < expectedFaults.size(); ++index) {
                if (matches(expectedFaults[index], resolution.name(), screen, fault)) {
                    seen[index] = true;
                    known = true;
                }
            }
            if (!known) {
                unexpected.push_back(resolution.name() + " " + screen + ": " + toString(fault));
            }
            if (pictures != nullptr) {
                std::cout << (known ? "expected: " : "found: ") << resolution.name() << " " << screen << ": "
                          << toString(fault) << "\n";
            }
        }
        if (pictures != nullptr) {
            if (std::getenv("BRENNIX_LAYOUT_DUMP") != nullptr) {
                std::cout << "=== " << resolution.name() << " " << screen << "\n" << check.dump();
            }
            std::ostringstream name;
            name << std::setw(2) << std::setfill('0') << ++pictureNumber << " " << screen << ".png";
            writePicture(std::filesystem::path(pictures) / resolution.name() / name.str());
        }
    };

    brennix::gui::menu::MenuScreen& menuScreen = menu();
    brennix::gui::SettingsHUD& settings = *menuScreen.getSettingsHUD();
    brennix::gui::menu::LobbyHUD& lobby = *menuScreen.getLobbyHUD();
    const auto mainMenuEntry = [&](const std::string& name) {
        menuScreen.getMainMenuHUD()->getNavigationList()->selectItem(name, true);
    };
    const auto settingsPage = [&](const std::string& page) {
        mainMenuEntry("settings");
        settings.getCategoryList()->selectItem(page, true);
    };
    const auto openDropList = [&](ferun::gui::DropList& dropList) {
        settle();
        press(*dropList.getSelectedItemContainer());
    };
    const std::vector<ScreenCase> menuCases = {
        {"main menu", [] {}},
        {"information over the main menu",
         [&] {
             brennix::gui::StatusPanel::Parameters parameters;
             parameters.title = brennix::gui::getText(gui(), "Messages/Info");
             parameters.text = brennix::gui::getText(gui(), "Messages/JoinDiscord");
             gui().getStatusPanel()->show(parameters);
         }},
        {"extras", [&] { mainMenuEntry("extra"); }},
        {"credits",
         [&] {
             mainMenuEntry("extra");
             menuScreen.getExtraHUD()->getNavigationList()->selectItem("credits", true);
         }},
        {"mods",
         [&] {
             mainMenuEntry("extra");
             menuScreen.getExtraHUD()->getNavigationList()->selectItem("mods", true);
         }},
        {"patch notes", [&] { mainMenuEntry("patchNotes"); }},
        {"load game", [&] { mainMenuEntry("loadGame"); }},
        {"settings: audio", [&] { settingsPage("Audio"); }},
        {"settings: controls", [&] { settingsPage("Controls"); }},
        {"settings: general", [&] { settingsPage("General"); }},
        {"settings: network", [&] { settingsPage("Network"); }},
        {"settings: video", [&] { settingsPage("Video"); }},
        {"settings: video, display modes open",
         [&] {
             settingsPage("Video");
             openDropList(*settings.findSetting("videoSettings.displayModeDropList")->dropList);
         }},
        {"multiplayer", [&] { mainMenuEntry("multiplayer"); }},
        {"direct connection",
         [&] {
             mainMenuEntry("multiplayer");
             click(*menuScreen.getMultiplayerHUD()->getDirectConnectButton());
         }},
        {"lobby: basic", [&] { mainMenuEntry("newGame"); }},
        {"lobby: world sizes open",
         [&] {
             mainMenuEntry("newGame");
             for (const auto& parameter : lobby.getParameterDropLists()) {
                 if (parameter->dropList->getName() == "worldSizeDropList") {
                     openDropList(*parameter->dropList);
                 }
             }
         }},
        {"lobby: factions open",
         [&] {
             mainMenuEntry("newGame");
             openDropList(*lobby.getControllerContainer()->getFactionDropList());
         }},
        {"lobby: the longest faction's name in a seat",
         [&] {
             mainMenuEntry("newGame");
             settle();
             // Shown only: the seat's player keeps its faction.
             ferun::gui::DropList& factions = *lobby.getControllerContainer()->getFactionDropList();
             const auto name = [](const ferun::gui::ListItem* item) {
                 const std::string caption =
                     static_cast<const ferun::gui::LabeledListItem*>(item)->getLabel()->getCaption().toUTF8();
                 return caption.substr(caption.rfind("/>") + 2);
             };
             ferun::gui::ListItem* longest = nullptr;
             for (std::uint32_t index = 0; index < factions.getList()->getItemCount(); ++index) {
                 ferun::gui::ListItem& item = factions.getList()->getItem(index);
                 if (longest == nullptr || name(&item).size() > name(longest).size()) {
                     longest = &item;
                 }
             }
             ASSERT_NE(longest, nullptr);
             factions.selectItem(longest, false);
         }},
        {"lobby: every seat taken",
         [&] {
             // More seats than the list shows: its scroll bar takes room beside them.
             mainMenuEntry("newGame");
             settle();
             for (int seat = 0; seat < 16 && lobby.getAddPlayerImage()->getParent() != nullptr; ++seat) {
                 click(*lobby.getAddPlayerImage());
                 settle();
             }
         }},
        {"lobby: advanced",
         [&] {
             mainMenuEntry("newGame");
             click(*lobby.getAdvancedParametersButton());
         }},
        {"select faction",
         [&] {
             mainMenuEntry("newGame");
             settle();
             click(*lobby.getControllerContainer()->getSelectFactionContainer());
         }},
    };

    for (const Resolution& resolution : distinct) {
        setResolution(resolution);
        for (const ScreenCase& screen : menuCases) {
            if (!wanted(screen) || !isWalkedAt(resolution, screen)) {
                continue;
            }
            // The pointer rests where nothing has a hint.
            dispatch(ferun::input::Event::CursorMoved, ferun::core::Vector(2, 2, 0, 1));
            showMainMenuOnly(menuScreen, gui());
            settle();
            screen.show();
            checkScreen(resolution, screen.name);
        }
    }
    showMainMenuOnly(menuScreen, gui());
    settle();
    // Kept to menu screens by hand, the walk starts no game.
    if (only != nullptr && std::any_of(menuCases.begin(), menuCases.end(), wanted)) {
        return;
    }

    // The world: the smallest map, the player's hero and first city.
    started->useSmallGame();
    ASSERT_TRUE(started->startNewGame(GUIGame::Until::interactive));
    ASSERT_TRUE(started->frameUntil([] { return !world().getAI().isRunning() && world().getControlledPlayer().canAct(); },
                                    600));
    brennix::world::Player& player = world().getControlledPlayer();
    ASSERT_FALSE(player.getCities().empty());
    // A unit that walks and carries things: its panels show all they can.
    const std::vector<brennix::world::Unit*> units = player.getUnits();
    const auto walker = std::find_if(units.begin(), units.end(),
                                     [](const brennix::world::Unit* unit) { return unit->getItemSlots() >= 2; });
    ASSERT_NE(walker, units.end());
    brennix::world::Unit& hero = **walker;
    brennix::world::City& city = *player.getCities().front();
    brennix::gui::world::SelectionController& selection = worldScreen().getSelectionController();
    brennix::gui::world::StatsPanel& stats = *hud().getStatsPanel();
    brennix::gui::world::MenuHUD& inGameMenu = *worldScreen().getMenuHUD();
    brennix::gui::world::TipPanel& tips = *gui().getTipPanel();
    // A save of this game, so that the save and load screens list a row of it.
    worldScreen().getSaveGameHUD()->quickSave();
    const std::filesystem::path saves = brennix::world::SavedGames::getSinglePlayerDirectory(*application().getCore());
    ASSERT_TRUE(started->frameUntil(
        [&] {
            std::error_code error;
            return std::filesystem::exists(saves, error) && !std::filesystem::is_empty(saves, error);
        },
        120));
    const auto showWorldHUDOnly = [&] {
        for (ferun::gui::Component* view : std::initializer_list<ferun::gui::Component*>{
                 worldScreen().getResearchHUD(), worldScreen().getQuestHUD(), worldScreen().getCompendiumHUD(),
                 worldScreen().getItemShopHUD(), &inGameMenu, worldScreen().getSaveGameHUD(),
                 worldScreen().getLoadGameHUD(), worldScreen().getSettingsHUD(), &stats, &tips}) {
            if (view != nullptr && view->isVisible()) {
                view->setVisible(false, true, false);
            }
        }
        hud().setVisible(true, true, false);
        hud().getReportPanel()->dismissAllReports();
        dispatch(ferun::input::Event::CursorMoved, ferun::core::Vector(640, 360, 0, 1));
        selection.selectUnit(hero);
    };
    const auto openInGameMenu = [&] { click(*hud().getTopBar()->getMenuButton()); };
    // The states found broken on screen: each a function of its own, to keep the table apart.
    const auto tipNumbered = [&](int id) -> brennix::gui::tip::Tip& {
        for (const auto& tip : tips.getTips()) {
            if (tip->getId() == id) {
                return *tip;
            }
        }
        throw std::runtime_error("no tip " + std::to_string(id));
    };
    namespace bw = brennix::world;
    bw::NotificationManager& notifications = world().getNotificationManager();
    const auto openQuestLog = [&] {
        if (player.getQuests().getActiveQuests().empty()) {
            ASSERT_NE(player.getQuests().startQuest("AlphaFoundations"), nullptr);
        }
        click(*hud().getQuestsButton());
    };
    // The city in the screen's middle, the pointer resting over it until its tooltip shows.
    const auto pointAtCity = [&] {
        selection.selectCity(city);
        settle();
        const double scale = gui().getScale();
        dispatch(ferun::input::Event::CursorMoved,
                 ferun::core::Vector(static_cast<float>(gui().getSize().x * scale / 2),
                                     static_cast<float>(gui().getSize().y * scale / 2), 0, 1));
        step(1.0);
    };
    // News of the turn, shown long enough for their summaries to have gone.
    const auto newsAfterTheirSummaries = [&] {
        for (const char* size : {"2 / 4", "3 / 4"}) {
            bw::CityGrownNotification& grown =
                notifications.add(std::make_unique<bw::GenericNotification<bw::CityGrownNotification>>(city, size));
            notifications.getListeners().send(bw::NotificationOccuredMessage<bw::CityGrownNotification>(grown));
        }
        for (int frame = 0; frame < 10; ++frame) {
            step(0.5);
        }
    };
    const auto victoryReport = [&] {
        bw::PlayerWonEliminationNotification& won =
            notifications.add(std::make_unique<bw::GenericNotification<bw::PlayerWonEliminationNotification>>(player));
        notifications.getListeners().send(bw::NotificationOccuredMessage<bw::PlayerWonEliminationNotification>(won));
    };
    // The end of the first turn as the world records it for every player, once.
    bool turnRecorded = false;
    const auto statisticsAtTurnTwo = [&] {
        if (!turnRecorded) {
            world().getPlayerManager().forEach([](bw::Player& each) {
                each.getStatistics().onMessage(bw::WorldProcessingCompleteMessage(each));
            });
            turnRecorded = true;
        }
        stats.setVisible(true, true, false);
        settle();
        click(*stats.getTotalButton());
    };
    const std::vector<ScreenCase> worldCases = {
        {"world, a unit selected", [] {}},
        {"world, a city selected", [&] { selection.selectCity(city); }},
        {"research", [&] { click(*hud().getResearchButton()); }},
        {"quests", [&] { click(*hud().getQuestsButton()); }},
        {"compendium", [&] { click(*hud().getCompendiumButton()); }},
        {"statistics: chart",
         [&] {
             stats.setVisible(true, true, false);
             settle();
             click(*stats.getTotalButton());
         }},
        {"statistics: details",
         [&] {
             stats.setVisible(true, true, false);
             settle();
             click(*stats.getDetailsButton());
         }},
        {"in-game menu",
         [&] {
             openInGameMenu();
             settle();
             // The pointer over the menu: no tooltip of the map under it.
             dispatch(ferun::input::Event::CursorMoved, centreOf(*inGameMenu.getNavigationList()));
             step(1.0);
         }},
        {"in-game menu, every command shown",
         [&] {
             // A network game's host sees the timer's and the turn order's commands too.
             openInGameMenu();
             settle();
             ferun::gui::List& commands = *inGameMenu.getNavigationList();
             for (std::uint32_t index = 0; index < commands.getItemCount(); ++index) {
                 commands.getItem(index).setVisible(true, true, false);
             }
         }},
        {"settings over the map",
         [&] {
             openInGameMenu();
             inGameMenu.getNavigationList()->selectItem("settings", true);
         }},
        {"save",
         [&] {
             openInGameMenu();
             inGameMenu.getNavigationList()->selectItem("saveGame", true);
         }},
        {"load",
         [&] {
             openInGameMenu();
             inGameMenu.getNavigationList()->selectItem("loadGame", true);
         }},
        {"a tip", [&] { tips.showTip(*tips.getTips().front()); }},
        {"quests, a quest open", openQuestLog},
        {"the tile tooltip over the city", pointAtCity},
        {"the news after their summaries hide", newsAfterTheirSummaries},
        {"research with its tip",
         [&] {
             click(*hud().getResearchButton());
             settle();
             tips.showTip(tipNumbered(17));
         }},
        {"a tip over the map with a unit selected", [&] { tips.showTip(tipNumbered(5)); }},
        {"the victory report", victoryReport},
        {"statistics: chart at turn 2", statisticsAtTurnTwo},
        {"a hint at the screen's corner",
         [&] {
             settle();
             const ferun::core::Box box = hud().getEndTurnButton()->getBox();
             const auto scale = static_cast<float>(gui().getScale());
             dispatch(ferun::input::Event::CursorMoved,
                      ferun::core::Vector((box.getMax().x - 4) * scale, (box.getMax().y - 4) * scale, 0, 1));
             step(1.0);
         }},
    };
    for (const Resolution& resolution : distinct) {
        setResolution(resolution);
        for (const ScreenCase& screen : worldCases) {
            if (!wanted(screen) || !isWalkedAt(resolution, screen)) {
                continue;
            }
            showWorldHUDOnly();
            settle();
            screen.show();
            checkScreen(resolution, screen.name);
        }
    }
    showWorldHUDOnly();

    std::string report;
    for (const std::string& line : unexpected) {
        report += line + "\n";
    }
    EXPECT_TRUE(unexpected.empty()) << unexpected.size() << " faults:\n" << report;
    for (std::size_t index = 0; index < expectedFaults.size(); ++index) {
        if (!seen[index]) {
            std::cout << "An expected fault is no longer found, remove it from the table: " << expectedFaults[index].screen
                      << " " << expectedFaults[index].kind << " " << expectedFaults[index].component << "\n";
        }
    }
}

} // namespace
