#include "Brennix/GUI/Menu/CinematicScreen.h"
#include "Brennix/GUI/Tip/ShownTips.h"
#include "Brennix/GUI/Tip/Tip.h"
#include "Brennix/GUI/World/MenuHUD.h"
#include "Brennix/GUI/World/TopBar.h"
#include "Brennix/GUI/World/TipPanel.h"
#include "Brennix/GUI/World/EndTurnButton.h"
#include "Brennix/GUI/World/MinimapPanel.h"
#include "Brennix/GUI/World/NotificationList.h"
#include "Brennix/GUI/World/PlayerActionsPanel.h"
#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/SelectionPanel.h"
#include "Brennix/GUI/World/StatsPanel.h"
#include "Brennix/GUI/World/TechnologyListItem.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/TipHighlights.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/Effect/Effect.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/Event.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"
#include "Support/LogWarnings.h"

#include "Brennix/GUI/Support/HUDPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::tip::Tip;
using brennix::gui::world::TipPanel;
using brennix::test::HUDPanels;

ferun::core::Configuration& configuration() { return HUDPanels::application().getCore()->getConfiguration(); }
TipPanel& tipPanel() { return *HUDPanels::gui().getTipPanel(); }

const Tip& tipNumbered(int id)
{
    for (const auto& tip : tipPanel().getTips()) {
        if (tip->getId() == id) {
            return *tip;
        }
    }
    throw std::runtime_error("no tip " + std::to_string(id));
}

// The configuration as the file on disk holds it.
std::string savedValue(const std::string& key)
{
    ferun::core::Configuration saved(nullptr, "configuration");
    saved.setDirectory(HUDPanels::started->getDocuments() / "Ferunsoft" / "Brennix" / "Configuration");
    saved.setFileName("Brennix.xml");
    saved.load();
    const std::string* value = saved.find(key);
    return value != nullptr ? *value : std::string("(none)");
}

// The suite's game plays without tips: this switches them on with every tip but the given ones
// already shown, and leaves the game as it found it.
class TipsOn {
public:
    explicit TipsOn(const std::set<int>& unshown)
    {
        std::string shown;
        for (int id = 0; id < 57; ++id) {
            if (unshown.count(id) == 0) {
                shown += (shown.empty() ? "" : ",") + std::to_string(id);
            }
        }
        brennix::gui::tip::resetShownTips(configuration());
        if (!shown.empty()) {
            configuration().set("General/ShownTips", shown);
        }
        configuration().setBool("General/ShowTips", true);
    }
    TipsOn(const TipsOn&) = delete;
    TipsOn& operator=(const TipsOn&) = delete;
    ~TipsOn()
    {
        configuration().setBool("General/ShowTips", false);
        if (tipPanel().isVisible()) {
            tipPanel().setVisible(false, true, false);
        }
        brennix::gui::tip::resetShownTips(configuration());
        configuration().save();
    }
};

std::set<int> everyTip()
{
    std::set<int> all;
    for (int id = 0; id < 57; ++id) {
        all.insert(id);
    }
    return all;
}

// Frames for a little more than one evaluation's half second.
void evaluate()
{
    for (int frame = 0; frame < 18; ++frame) {
        HUDPanels::frame();
    }
}

// Two boxes share an area, not only an edge.
bool tipCovers(const ferun::core::Box& a, const ferun::core::Box& b)
{
    return std::min(a.getMax().x, b.getMax().x) > std::max(a.getMin().x, b.getMin().x) &&
           std::min(a.getMax().y, b.getMax().y) > std::max(a.getMin().y, b.getMin().y);
}

} // namespace

TEST_F(HUDPanels, TheFirstApplicableUnshownTipIsShownSavedAndFollowedByTheNextOnceClosed)
{
    TipsOn tips(everyTip());
    EXPECT_FALSE(tipPanel().isVisible());
    evaluate();
    // With the hero selected and nothing open, the camera is the first tip that applies.
    ASSERT_TRUE(tipPanel().isVisible());
    ASSERT_NE(tipPanel().getActiveTip(), nullptr);
    EXPECT_EQ(tipPanel().getActiveTip()->getId(), 0);
    EXPECT_EQ(tipPanel().getTitleLabel()->getCaption().toUTF8(), "Tip: " + tipNumbered(0).getTitle());
    EXPECT_EQ(tipPanel().getLabel()->getCaption().toUTF8(), tipNumbered(0).getDescription());
    EXPECT_NE(tipNumbered(0).getTitle(), "Tips/Tip0") << "the string table has the tip";
    EXPECT_EQ(savedValue("General/ShownTips"), "0") << "recorded and saved as it appears";

    // Nothing else comes while it is on screen.
    evaluate();
    EXPECT_EQ(tipPanel().getActiveTip()->getId(), 0);

    click(*tipPanel().getOKButton());
    EXPECT_FALSE(tipPanel().isVisible());
    EXPECT_EQ(tipPanel().getActiveTip(), nullptr);
    evaluate();
    ASSERT_TRUE(tipPanel().isVisible());
    const int next = tipPanel().getActiveTip()->getId();
    EXPECT_NE(next, 0);
    EXPECT_EQ(savedValue("General/ShownTips"), "0," + std::to_string(next));
    // The hero moves and founds no cities: movement is next in the catalogue.
    ASSERT_FALSE(hero->isImmobile());
    ASSERT_EQ(hero->getActions().find("FoundCity"), nullptr);
    EXPECT_EQ(next, 5);
}

TEST_F(HUDPanels, TheDisableButtonSwitchesTipsOffAndTheCinematicScreenHidesATip)
{
    TipsOn tips({0, 3});
    evaluate();
    ASSERT_TRUE(tipPanel().isVisible());
    EXPECT_EQ(tipPanel().getActiveTip()->getId(), 0);

    // The cinematic screen in front takes the tip away; none comes while it shows.
    brennix::gui::menu::CinematicScreen& cinematic = *gui().getCinematicScreen();
    cinematic.setVisible(true, true, false);
    EXPECT_FALSE(tipPanel().isVisible());
    evaluate();
    EXPECT_FALSE(tipPanel().isVisible());
    cinematic.setVisible(false, false, false);

    evaluate();
    ASSERT_TRUE(tipPanel().isVisible());
    EXPECT_EQ(tipPanel().getActiveTip()->getId(), 3);
    click(*tipPanel().getDisableTipsButton());
    EXPECT_FALSE(tipPanel().isVisible());
    EXPECT_FALSE(configuration().getBool("General/ShowTips"));
    EXPECT_EQ(savedValue("General/ShowTips"), "0");

    // Off stays off, even for a tip never shown.
    brennix::gui::tip::resetShownTips(configuration());
    evaluate();
    EXPECT_FALSE(tipPanel().isVisible());
}

TEST_F(HUDPanels, ATipsTileGoesToTheScenesTipHighlightsUntilThePanelIsClosed)
{
    // A pasture next to the hero, where it sees: the outposts tip points at a resource in sight.
    bw::Tile* pastureTile = nullptr;
    for (bw::Tile* tile : hero->findTile()->getTilesInRange(1, 0)) {
        if (player().isVisible(*tile) && tile->getFeatureByCategory(bw::FeatureCategory::Resource) == nullptr &&
            tile->getUnit() == nullptr) {
            pastureTile = tile;
            break;
        }
    }
    ASSERT_NE(pastureTile, nullptr);
    bw::FeatureManager& features = world().getFeatureManager();
    const bw::FeatureType& pastureType = world().getFeatureTypeManager().get("DrolPasture");
    bw::Feature* pasture = features.add(std::make_unique<bw::Feature>(*pastureTile, pastureType, nullptr));
    features.getListeners().send(bw::FeatureAddedMessage(*pasture, world()));

    brennix::scene::overlay::TipHighlights& highlights = application().getScene()->getOverlay().getTipHighlights();
    {
        TipsOn tips({46});
        evaluate();
        ASSERT_TRUE(tipPanel().isVisible());
        EXPECT_EQ(tipPanel().getActiveTip()->getId(), 46);
        ASSERT_EQ(highlights.getModels().size(), 1u);
        const ferun::core::Vector at = highlights.getModels().front()->getPosition();
        const std::vector<bw::Tile*> sight = hero->findTile()->getTilesInRange(hero->getSight(), 0);
        const auto marked = std::find_if(sight.begin(), sight.end(), [&at](const bw::Tile* tile) {
            return tile->getPosition().x == at.x && tile->getPosition().y == at.y;
        });
        ASSERT_NE(marked, sight.end()) << "a tile in the hero's sight";
        EXPECT_NE((*marked)->getFeatureByCategory(bw::FeatureCategory::Resource), nullptr);

        // The selection controller leaves the tip's mark alone while the panel shows.
        controller().deselect();
        EXPECT_EQ(highlights.getModels().size(), 1u);
        controller().selectUnit(*hero);
        EXPECT_EQ(highlights.getModels().size(), 1u);

        click(*tipPanel().getOKButton());
        EXPECT_TRUE(highlights.getModels().empty());
    }
    std::unique_ptr<bw::Feature> owned = features.take(pasture->getID());
    features.getListeners().send(bw::FeatureRemovedMessage(*owned, world()));
}

TEST_F(HUDPanels, ATipsButtonBlinksUnderItsLockUntilThePanelIsClosed)
{
    bw::parameter::WorldParameters& parameters = world().getWorldParameters();
    const std::uint32_t turn = parameters.getTurn();
    parameters.setTurn(6);
    ferun::gui::Button& compendium = *hud().getCompendiumButton();
    {
        TipsOn tips({36});
        evaluate();
        ASSERT_TRUE(tipPanel().isVisible());
        EXPECT_EQ(tipPanel().getActiveTip()->getId(), 36);
        ASSERT_NE(compendium.getHighlight(), nullptr);
        EXPECT_TRUE(compendium.isKeepHighlighted());
        ferun::gui::Component& highlight = *compendium.getHighlight();
        EXPECT_TRUE(highlight.isVisible());
        ASSERT_NE(highlight.getEffect(), nullptr);
        EXPECT_EQ(highlight.getEffect()->getName(), "BlinkHighlight");
        ASSERT_NE(highlight.getShowEffect(), nullptr);
        EXPECT_EQ(highlight.getShowEffect()->getName(), "BlinkHighlightFadeIn");

        // The lock holds against other code's switching off, and the next refresh keeps the same
        // highlight rather than starting it again.
        compendium.setHighlighted(false);
        EXPECT_EQ(compendium.getHighlight(), &highlight);
        evaluate();
        EXPECT_EQ(compendium.getHighlight(), &highlight);

        click(*tipPanel().getOKButton());
        EXPECT_FALSE(compendium.isKeepHighlighted());
        EXPECT_EQ(compendium.getHighlight(), nullptr);
    }
    parameters.setTurn(turn);
}

// Each tip alone among the unshown ones, in a situation made for it: whether it is offered.
TEST_F(HUDPanels, TipsApplyWhereTheirConditionsHoldInTheWorld)
{
    bw::resource::PlayerResources& stock = player().getResources();
    bw::parameter::WorldParameters& parameters = world().getWorldParameters();
    const std::uint32_t turn = parameters.getTurn();
    const double influence = stock.getInfluence();
    const struct {
        int tip;
        const char* situation;
        std::function<void()> make;
        std::function<void()> undo;
        bool offered;
    } cases[] = {
        {36, "the compendium in turn 6", [&] { parameters.setTurn(6); }, [&] { parameters.setTurn(turn); }, true},
        {36, "not in turn 5", [&] { parameters.setTurn(5); }, [&] { parameters.setTurn(turn); }, false},
        {37, "influence in debt", [&] { stock.setInfluence(-1.0, false); },
         [&] { stock.setInfluence(influence, false); }, true},
        {30, "the hero moves", [] {}, [] {}, false},
        {13, "the hero stands at a shop", [] {}, [] {}, true},
        {40, "no faction's weak unit", [] {}, [] {}, false},
        {2, "no city-deploying faction", [] { controller().deselect(); }, [] { controller().selectUnit(*hero); },
         false},
        {56, "wildlife never counts as let loose here", [] {}, [] {}, false},
    };
    for (const auto& entry : cases) {
        TipsOn tips({entry.tip});
        entry.make();
        evaluate();
        EXPECT_EQ(tipPanel().isVisible(), entry.offered) << entry.tip << ": " << entry.situation;
        if (tipPanel().isVisible()) {
            EXPECT_EQ(tipPanel().getActiveTip()->getId(), entry.tip);
        }
        entry.undo();
    }
}

namespace {

// A tip of a mod whose panel the world HUD does not have.
class MissingPanelTip : public Tip {
public:
    using Tip::Tip;
    bool isApplicable() const override { return isHUDMemberVisible("noSuchPanel"); }
};

} // namespace

TEST_F(HUDPanels, ATipNamingATargetTheScreenLacksIsSkippedWithOneWarning)
{
    ferun::test::LogCapture log;
    const MissingPanelTip tip(gui(), 57);
    EXPECT_FALSE(tip.isApplicable());
    EXPECT_FALSE(tip.isApplicable());
    const std::vector<std::string> warnings = ferun::test::getWarnings(log);
    ASSERT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& line) { return line.find("noSuchPanel") != std::string::npos; }),
              1)
        << log.getText();
}

namespace {

// An action valid on the tiles it has a score for. Asked for the score of any other tile it
// answers more than any listed one, so a choice that reads scores of invalid tiles shows.
class ScoredAction : public bw::action::Action {
public:
    explicit ScoredAction(bw::World& world) : Action(world) {}
    ScoredAction(const ScoredAction& other) = default;

    std::unique_ptr<Action> clone() const override { return std::make_unique<ScoredAction>(*this); }
    void accept(bw::action::ActionListener&) override {}
    bool isValid(const bw::Tile* tile) const override { return scores.count(tile) != 0; }
    double getScore(const bw::Tile* tile) const override
    {
        const auto found = scores.find(tile);
        return found != scores.end() ? found->second : 1000.0;
    }

    std::map<const bw::Tile*, double> scores;
};

} // namespace

// The best target is the valid tile of the highest score above -1, the first met of equal ones;
// over a set, whose order is its own, only cases with one answer are asked.
TEST_F(HUDPanels, ATipsBestTargetIsTheFirstValidTileOfTheHighestScoreAboveMinusOne)
{
    const std::vector<bw::Tile*> around = hero->findTile()->getTilesInRange(1, 0);
    ASSERT_GE(around.size(), 4u);
    const std::vector<const bw::Tile*> tiles(around.begin(), around.begin() + 4);
    const struct {
        const char* name;
        std::map<int, double> scores;
        int best;
        bool orderDecides;
    } cases[] = {
        {"none valid", {}, -1, false},
        {"scores of -1 and below", {{0, -1.0}, {2, -5.0}}, -1, false},
        {"equal scores", {{1, 2.0}, {2, 2.0}}, 1, true},
        {"a higher score later", {{0, 0.5}, {2, 3.0}, {3, 3.0}}, 2, true},
        {"one valid among invalid ones", {{1, -0.5}}, 1, false},
    };
    for (const auto& each : cases) {
        ScoredAction action(world());
        for (const auto& [index, score] : each.scores) {
            action.scores[tiles[static_cast<std::size_t>(index)]] = score;
        }
        const bw::Tile* expected = each.best < 0 ? nullptr : tiles[static_cast<std::size_t>(each.best)];
        EXPECT_EQ(brennix::gui::tip::getBestTarget(action, tiles), expected) << each.name;
        if (!each.orderDecides) {
            const std::unordered_set<const bw::Tile*> set(tiles.begin(), tiles.end());
            EXPECT_EQ(brennix::gui::tip::getBestTarget(action, set), expected) << each.name << ", over a set";
        }
    }
}

namespace {

// An immobile unit of the controlled player on a free tile near the hero, announced as the world
// announces new units.
bw::Unit& spawnBesideHero(const std::string& type)
{
    for (bw::Tile* tile : HUDPanels::hero->getTile().getTilesInRange(3, 0)) {
        if (tile->getUnit() == nullptr && tile->getCity() == nullptr && HUDPanels::player().isVisible(*tile)) {
            bw::World& world = HUDPanels::world();
            bw::Unit& unit = *world.getUnitManager().add(std::make_unique<bw::Unit>(
                world.getUnitTypeManager().get(type), HUDPanels::player(), *tile, nullptr));
            world.getUnitManager().getListeners().send(bw::UnitAddedMessage(unit, world));
            return unit;
        }
    }
    ADD_FAILURE() << "no free tile near the hero";
    return *HUDPanels::hero;
}

} // namespace

// A tip speaks of what the player has in front of them: once the unit it spoke of is no longer
// selected, or the panel it explained has closed, it leaves (as seen: "This unit cannot move"
// over a mobile unit, "City resources" over a closed city), and the next tip comes later.
TEST_F(HUDPanels, ATipLeavesOnceTheSelectionOrThePanelItSpokeOfHasGone)
{
    bw::Unit& bastion = spawnBesideHero("Alpha/Bastion");
    ASSERT_TRUE(bastion.isImmobile());
    for (int step = 0; step < 3; ++step) {
        frame();
    }
    ASSERT_FALSE(player().getCities().empty());
    bw::City& city = *player().getCities().front();
    const struct {
        int tip;
        const char* situation;
        std::function<void()> make;
        std::function<void()> leave;
    } cases[] = {
        {30, "a stationary unit, then the hero", [&] { controller().selectUnit(bastion); },
         [] { controller().selectUnit(*hero); }},
        {18, "the city's resources, then the city closed", [&] { controller().selectCity(city); },
         [] { controller().deselect(); }},
    };
    for (const auto& entry : cases) {
        TipsOn tips({entry.tip});
        entry.make();
        evaluate();
        ASSERT_TRUE(tipPanel().isVisible()) << entry.situation;
        EXPECT_EQ(tipPanel().getActiveTip()->getId(), entry.tip) << entry.situation;
        // While it applies it stays.
        evaluate();
        EXPECT_TRUE(tipPanel().isVisible()) << entry.situation;
        entry.leave();
        evaluate();
        EXPECT_FALSE(tipPanel().isVisible()) << entry.situation;
        EXPECT_EQ(tipPanel().getActiveTip(), nullptr) << entry.situation;
        EXPECT_TRUE(brennix::gui::tip::isTipShown(configuration(), entry.tip)) << "it does not come again";
    }
    controller().selectUnit(*hero);
    // Gone with the next world step.
    world().getUnitManager().remove(bastion);
    frame();
}

// The research tip shows over the research screen, which the HUD's button brought to the front
// with the whole world screen: the panel stays in front of the screens, so it draws over what it
// takes the pointer from, and its buttons close it.
TEST_F(HUDPanels, ATipOverAFullScreenViewStaysInFrontAndItsButtonsCloseIt)
{
    brennix::gui::world::ResearchHUD& research = *screen().getResearchHUD();
    const auto inFront = [] {
        const std::vector<ferun::gui::Component*>& screens = gui().getChildren();
        const auto panel = std::find(screens.begin(), screens.end(), &tipPanel());
        const auto world = std::find(screens.begin(), screens.end(), &screen());
        return panel != screens.end() && world != screens.end() && panel > world;
    };
    for (const bool disable : {false, true}) {
        TipsOn tips({17});
        click(*hud().getResearchButton());
        ASSERT_TRUE(research.isVisible());
        evaluate();
        ASSERT_TRUE(tipPanel().isVisible());
        EXPECT_EQ(tipPanel().getActiveTip()->getId(), 17);
        EXPECT_TRUE(inFront());
        // It stands beside the tree: every technology takes its own clicks.
        gui().rearrange();
        for (const auto& item : research.getTechnologyListItems()) {
            EXPECT_FALSE(tipCovers(tipPanel().getBox(), item->getBox()))
                << item->getTechnology().getUpgrade().getName();
        }
        // Opening the view again after the tip came brings the world screen forward once more.
        screen().bringToFront();
        frame();
        EXPECT_TRUE(inFront());
        // The pointer reaches the panel once it has faded in.
        ASSERT_TRUE(frameUntil([] { return tipPanel().isShown(); }));
        ferun::gui::Button& button = disable ? *tipPanel().getDisableTipsButton() : *tipPanel().getOKButton();
        gui().rearrange();
        const ferun::core::Vector at = centreOf(button);
        mouse(ferun::input::Event::CursorMoved, at);
        mouse(ferun::input::Event::ButtonPressed, at, 0);
        mouse(ferun::input::Event::ButtonReleased, at, 0);
        EXPECT_FALSE(tipPanel().isVisible()) << (disable ? "No more tips" : "OK");
        EXPECT_TRUE(research.isVisible()) << "the press went to the tip, not to the screen below";
        research.setVisible(false, false, false);
        hud().setVisible(true, true, true);
    }

    // Over any other view, here the in-game menu, a tip stands aside: it would cover the menu's
    // entries.
    TipsOn tips({0});
    evaluate();
    ASSERT_TRUE(tipPanel().isVisible());
    brennix::gui::world::MenuHUD& menu = *screen().getMenuHUD();
    click(*hud().getTopBar()->getMenuButton());
    ASSERT_TRUE(menu.isVisible());
    evaluate();
    EXPECT_FALSE(tipPanel().isVisible());
    menu.getNavigationList()->selectItem("continue", true);
    EXPECT_TRUE(hud().isVisible());
}

namespace {

// The window at the size, laid out for it.
void resizeTipWindow(float width, float height)
{
    ferun::video::Display& display = HUDPanels::application().getVideo()->getDisplay();
    display.setDisplayMode(display.getMode(), ferun::video::Display::Resolution(width, height));
    HUDPanels::gui().applyGUIScale();
    for (int step = 0; step < 3; ++step) {
        HUDPanels::frame();
        HUDPanels::gui().rearrange();
    }
}

// A key pressed and let go as a frame's input step dispatches the window's events.
void pressTipKey(const char* name)
{
    ferun::input::Input& input = *HUDPanels::application().getInput();
    for (const std::int32_t type : {ferun::input::Event::KeyPressed, ferun::input::Event::KeyReleased}) {
        ferun::input::Event event;
        event.type = type;
        event.key = input.getKeyboard().getKey(name);
        input.getEventQueue().push(event);
        while (input.getEventQueue().next()) {
            HUDPanels::gui().processInput();
        }
    }
}

bool isTipPart(const ferun::gui::Component* component)
{
    for (const ferun::gui::Component* at = component; at != nullptr; at = at->getParent()) {
        if (at == &tipPanel()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Over the map a tip stands clear of the screen's middle, the selected unit and the HUD's shown
// panels (on a screen that leaves room for it), takes no pointer beside it, and once the player
// has dragged it, the next tip comes where it was put.
TEST_F(HUDPanels, ATipStandsClearOfTheMiddleTheSelectedUnitAndThePanelsAndWhereThePlayerPutsIt)
{
    resizeTipWindow(1280, 720);
    TipsOn tips({0, 5});
    controller().selectUnit(*hero);
    controller().scrollToSelection();
    evaluate();
    ASSERT_TRUE(tipPanel().isVisible());
    const int first = tipPanel().getActiveTip()->getId();
    ASSERT_TRUE(frameUntil([] { return tipPanel().isShown(); }));
    gui().rearrange();
    const ferun::core::Box box = tipPanel().getBox();
    const ferun::core::Vector size = gui().getSize();
    EXPECT_FALSE(box.contains(ferun::core::Vector(size.x / 2, size.y / 2, 0, 1)));
    brennix::scene::Scene& scene = *application().getScene();
    const ferun::core::Vector at = scene.getSceneCamera().project(scene.getGround().getPosition(hero->getTile().getPosition()));
    const auto scale = static_cast<float>(gui().getScale());
    EXPECT_FALSE(box.contains(ferun::core::Vector(at.x / scale, at.y / scale, 0, 1))) << "the selected unit";
    const std::vector<const ferun::gui::Component*> panels = {
        hud().getTopBar(),         hud().getSelectionPanel(), hud().getPlayerActionsPanel(), hud().getNotificationList(),
        hud().getEndTurnButton(), hud().getMinimapPanel(),   hud().getResearchButton()};
    for (const ferun::gui::Component* panel : panels) {
        if (panel != nullptr && panel->isShown()) {
            EXPECT_FALSE(tipCovers(box, panel->getBox())) << panel->getName();
        }
    }
    // Beside it the pointer is not the tip's.
    const float x = box.getMax().x + 12 < size.x ? box.getMax().x + 12 : box.getMin().x - 12;
    mouse(ferun::input::Event::CursorMoved,
          ferun::core::Vector(x * scale, (box.getMin().y + box.getMax().y) / 2 * scale, 0, 1));
    EXPECT_FALSE(isTipPart(gui().getFocusedComponent()));

    // Dragged by its title, it stays; the next tip comes there.
    const ferun::core::Vector title = centreOf(*tipPanel().getTitleLabel());
    const ferun::core::Vector dropped(title.x + 150, title.y + 90, 0, 1);
    mouse(ferun::input::Event::CursorMoved, title);
    mouse(ferun::input::Event::ButtonPressed, title, 0);
    mouse(ferun::input::Event::CursorMoved, dropped);
    mouse(ferun::input::Event::ButtonReleased, dropped, 0);
    const ferun::core::Vector put = tipPanel().getPreferredPosition();
    EXPECT_FALSE(put == box.getMin());
    evaluate();
    EXPECT_TRUE(tipPanel().getPreferredPosition() == put) << "it stays where it was put";
    click(*tipPanel().getOKButton());
    evaluate();
    ASSERT_TRUE(tipPanel().isVisible());
    EXPECT_NE(tipPanel().getActiveTip()->getId(), first);
    EXPECT_TRUE(tipPanel().getPreferredPosition() == put);
    mouse(ferun::input::Event::CursorMoved, ferun::core::Vector(2, 2, 0, 1));
    resizeTipWindow(800, 600);
}

// The cancel key closes what was opened last: the statistics opened over a tip go first, then the
// tip.
TEST_F(HUDPanels, TheCancelKeyClosesTheStatisticsOpenedOverATipBeforeTheTip)
{
    TipsOn tips({0});
    evaluate();
    ASSERT_TRUE(frameUntil([] { return tipPanel().isShown(); }));
    brennix::gui::world::StatsPanel& statistics = *hud().getStatsPanel();
    statistics.setVisible(true, true, true);
    ASSERT_TRUE(frameUntil([&] { return statistics.isShown(); }));
    pressTipKey("Escape");
    EXPECT_FALSE(statistics.isVisible());
    EXPECT_TRUE(tipPanel().isVisible());
    pressTipKey("Escape");
    EXPECT_FALSE(tipPanel().isVisible());
    world().getWorldParameters().achievementsEnabled = true;
}
