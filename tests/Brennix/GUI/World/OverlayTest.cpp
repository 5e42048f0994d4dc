#include "Brennix/Application.h"
#include "Brennix/Constants.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/World/BuildingOverlay.h"
#include "Brennix/GUI/World/BuildingSlot.h"
#include "Brennix/GUI/World/CityOverlay.h"
#include "Brennix/GUI/World/ConstructionOverlay.h"
#include "Brennix/GUI/World/FloatingOverlay.h"
#include "Brennix/GUI/World/Overlay.h"
#include "Brennix/GUI/World/OverlayContainer.h"
#include "Brennix/GUI/World/OverlayEntity.h"
#include "Brennix/GUI/World/RegionOverlay.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/TileFloatingOverlay.h"
#include "Brennix/GUI/World/TileHint.h"
#include "Brennix/GUI/World/UnitFloatingOverlay.h"
#include "Brennix/GUI/World/UnitOverlay.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/GUI/World/YieldOverlay.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Cull.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/NotificationMessage.h"
#include "Brennix/World/Notification/ResourcesGainedTileNotification.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/ProgressBar.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Scene/Camera.h"

#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/GUI/Support/GUIGame.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using brennix::gui::world::Overlay;
using Record = Overlay::UnitFloatingOverlay::Record;

// -- The rules that need no window --

TEST(OverlayPlacement, AnchorsAreLiftedAndCentredOnTheProjectedPoint)
{
    const float diagonal = 111.0f / std::sqrt(2.0f);
    const struct {
        ferun::core::Vector point;
        bool raised;
        ferun::core::Vector lifted;
    } lifts[] = {
        {{100, 200, 10, 1}, false, {100, 89, 42, 1}},
        {{100, 200, 10, 1}, true, {100, 200 + diagonal, 42 + diagonal, 1}},
    };
    for (const auto& entry : lifts) {
        const ferun::core::Vector lifted = Overlay::OverlayEntity::lift(entry.point, entry.raised);
        EXPECT_NEAR(lifted.x, entry.lifted.x, 1e-3) << entry.raised;
        EXPECT_NEAR(lifted.y, entry.lifted.y, 1e-3) << entry.raised;
        EXPECT_NEAR(lifted.z, entry.lifted.z, 1e-3) << entry.raised;
        EXPECT_EQ(lifted.w, entry.lifted.w) << entry.raised;
    }

    // Pixels over the GUI's scale, centred on the widget's size, moved by the kind's offset,
    // rounded half away from zero; w is the projection's.
    const struct {
        ferun::core::Vector screen;
        double scale;
        ferun::core::Vector size;
        float offset;
        ferun::core::Vector position;
    } placements[] = {
        {{400, 300, 0.5f, 1}, 1.0, {128, 111, 0, 1}, 0, {336, 245, 1, 1}},
        {{400, 300, 0.5f, 1}, 2.0, {128, 111, 0, 1}, -10, {136, 85, 0, 1}},
        {{401, 300, 0, 0.25f}, 1.0, {128, 111, 0, 1}, -151.5f, {337, 93, 0, 0.25f}},
        {{0, 0, 0, 1}, 1.0, {256, 222, 0, 1}, -24, {-128, -135, 0, 1}},
        {{-3, 5, 0, 1}, 2.0, {0, 0, 0, 1}, 0, {-2, 3, 0, 1}},
        // The half offset counts before the rounding: 300.6 - 55.5 - 151.5 = 93.6.
        {{400, 300.6f, 0, 1}, 1.0, {128, 111, 0, 1}, -151.5f, {336, 94, 0, 1}},
    };
    for (const auto& entry : placements) {
        const ferun::core::Vector position =
            Overlay::OverlayEntity::centerOnScreen(entry.screen, entry.scale, entry.size, entry.offset);
        EXPECT_EQ(position.x, entry.position.x) << entry.screen.x << " " << entry.offset;
        EXPECT_EQ(position.y, entry.position.y) << entry.screen.y << " " << entry.offset;
        EXPECT_EQ(position.z, entry.position.z) << entry.screen.z;
        EXPECT_EQ(position.w, entry.position.w);
    }
}

TEST(FloatingTexts, ChangesBetweenTwoRecordsGiveTheirTextsInOrder)
{
    const std::string heading = "<style name='ShadowedHeading'/>";
    const std::string purple = "<style name='ShadowedHeading' color='GUI/Purple'/>";
    const double levelTwo = brennix::world::Unit::getExperienceForLevel(1);
    using Texts = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* what;
        Record last;
        Record now;
        Texts texts;
    } cases[] = {
        {"damage", {50, 0}, {38, 0}, {{heading + "<style color='GUI/Red'/>-12.0<style color='Default'/>", "FloatingOverlay"}}},
        {"healing", {30, 0}, {35, 0}, {{heading + "<style color='GUI/Green'/>+5.0<style color='Default'/>", "FloatingOverlay"}}},
        {"too small to tell", {30, 1}, {30.04, 1.04}, {}},
        {"experience", {30, levelTwo}, {30, levelTwo + 0.5}, {{purple + "+0.5 xp", "FloatingOverlay"}}},
        {"a level", {30, levelTwo - 1}, {30, levelTwo}, {{purple + "+1.0 xp", "FloatingOverlay"}, {"LEVEL", "FloatingOverlay"}}},
        {"breaking", {30, 0, false, false}, {30, 0, true, false}, {}},
        {"still shaken", {30, 0, true, false}, {30, 0, false, true}, {}},
        {"rallied from broken", {30, 0, true, true}, {30, 0, false, false}, {{"RALLIED", "FloatingOverlay"}}},
        {"rallied from shaken", {20, 0, false, true}, {30, 0, false, false},
         {{heading + "<style color='GUI/Green'/>+10.0<style color='Default'/>", "FloatingOverlay"}, {"RALLIED", "FloatingOverlay"}}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(Overlay::UnitFloatingOverlay::describeChanges(entry.last, entry.now, "LEVEL", "RALLIED"), entry.texts)
            << entry.what;
    }
    // One decimal with its trailing zero, a plus for anything not negative.
    EXPECT_EQ(Overlay::FloatingOverlay::formatChange(0.0, false), "+0.0");
    EXPECT_EQ(Overlay::FloatingOverlay::formatChange(-0.25, false), "-0.2");
    EXPECT_EQ(Overlay::FloatingOverlay::formatChange(2.25, false), "+2.2");
    // Resources: the icon, then the amount; only a loss is coloured.
    const std::string icon = "<style name='ShadowedHeading'/><icon height='20' texture='Icons/Attributes/Ore'/> ";
    EXPECT_EQ(Overlay::FloatingOverlay::formatGain("Ore", 4), icon + "+4.0");
    EXPECT_EQ(Overlay::FloatingOverlay::formatGain("Ore", 0), icon + "+0.0");
    EXPECT_EQ(Overlay::FloatingOverlay::formatGain("Ore", -2.5), icon + "<style color='GUI/Red'/>-2.5<style color='Default'/>");
}

// A broken unit barks every minute; a shaken one within one to three minutes, any other within
// one to five, the whole span in use.
TEST(FloatingTexts, BarkDelaysShortenAsTheUnitsMoraleFails)
{
    const struct {
        const char* what;
        bool broken;
        bool shaken;
        double longest;
    } cases[] = {
        {"broken", true, false, 60.0},
        {"broken and shaken", true, true, 60.0},
        {"shaken", false, true, 180.0},
        {"steady", false, false, 300.0},
    };
    ferun::core::MersenneTwister random(11);
    for (const auto& entry : cases) {
        double low = 1e9;
        double high = 0.0;
        for (int draw = 0; draw < 200; ++draw) {
            const double delay = Overlay::UnitFloatingOverlay::drawBarkDelay(random, entry.broken, entry.shaken);
            low = std::min(low, delay);
            high = std::max(high, delay);
        }
        EXPECT_GE(low, 60.0) << entry.what;
        EXPECT_LE(high, entry.longest) << entry.what;
        EXPECT_GE(high, 60.0 + 0.9 * (entry.longest - 60.0)) << entry.what;
    }
}

TEST(CityOverlay, PopulationShowsItsLimitOnlyToWhoMayLookIntoTheCity)
{
    const struct {
        std::uint32_t population;
        std::uint32_t required;
        double limit;
        bool visible;
        const char* caption;
    } cases[] = {
        {3, 2, 8, true, "(3<style color='Default'/>/8)"},
        {3, 4, 8, true, "(<style color='GUI/Red'/>3<style color='Default'/>/8)"},
        {3, 3, 7.5, true, "(3<style color='Default'/>/7.5)"},
        {0, 0, 0, true, "(0<style color='Default'/>/0)"},
        {3, 4, 8, false, "(3)"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(Overlay::CityOverlay::getPopulationCaption(entry.population, entry.required, entry.limit, entry.visible),
                  entry.caption);
    }
    EXPECT_EQ(Overlay::UnitOverlay::getLevelCaption(0), "");
    EXPECT_EQ(Overlay::UnitOverlay::getLevelCaption(1), "2");
    EXPECT_EQ(Overlay::UnitOverlay::getLevelCaption(9), "10");
}

// -- The layer in the running game --

namespace {

std::string overlayCaption(const ferun::gui::Label* label) { return label->getCaption().toUTF8(); }

// The whole game started once for the suite on a virtual display, as the game GUI's own tests
// start it; the tests drive its frames by hand.
class OverlayGame : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Barks rise at random moments between the texts these tests follow; they are tested
        // with the selection's game.
        started = std::make_unique<brennix::test::GUIGame>(brennix::test::GUIGame::Options{
            .settings = {{"General/ShowCinematics", "0"}, {"General/ShowBarks", "0"}}});
        ASSERT_TRUE(started->reachMenu(600));
        started->useSmallGame();
        ASSERT_TRUE(started->startNewGame(brennix::test::GUIGame::Until::hudShown));
        // The computer players think first and the world stands still until they are done: only
        // then does the controlled player see its own units (a loaded machine takes seconds).
        ASSERT_TRUE(frameUntil(
            [] {
                return !world().getAI().isRunning() && !world().getControlledPlayer().isVisibilityOutOfDate() &&
                       world().getControlledPlayer().isVisible(ownUnit().getTile());
            },
            600));
        // Every step runs the world's whole update pass, whatever the machine's load: the units
        // the tests remove are gone after the next step, as the tests take them to be, rather
        // than standing on their tiles for frames more when the pass runs past its budget.
        world().setUpdateBudget(std::chrono::hours(1));
    }

    // Each test starts with nothing selected and the yields switched off, whatever the one
    // before left behind.
    void SetUp() override
    {
        if (controller().isSelectingTarget()) {
            controller().cancelTargetSelection();
        }
        controller().deselect();
        overlay().setShowYields(false);
        frame();
    }

    static void TearDownTestSuite() { started.reset(); }

    static brennix::Application& application() { return started->getApplication(); }
    static brennix::gui::GUI& gui() { return *application().getGUI(); }
    static brennix::world::World& world() { return *application().getWorld(); }
    static Overlay& overlay() { return *gui().getWorldScreen()->getWorldHUD()->getOverlay(); }
    static brennix::scene::Scene& scene() { return *application().getScene(); }
    static brennix::gui::world::SelectionController& controller()
    {
        return gui().getWorldScreen()->getSelectionController();
    }

    static void frame(double seconds = 1.0 / 30.0) { gui().update(seconds); }

    static bool frameUntil(const std::function<bool()>& done, double limitSeconds)
    {
        return started->frameUntil(done, limitSeconds);
    }

    // The camera looks at the point and the frames settle there.
    static void lookAt(const ferun::core::Vector& point)
    {
        scene().getCameraManager().moveTo(point, 0);
        for (int step = 0; step < 3; ++step) {
            frame();
        }
    }

    // Where the layer puts a widget over the lifted anchor, projected by the scene's camera.
    static ferun::core::Vector expectedPosition(const ferun::core::Vector& anchor, bool raised, const ferun::gui::Component& widget,
                                                float offset)
    {
        const ferun::core::Vector screen =
            scene().getSceneCamera().project(Overlay::OverlayEntity::lift(anchor, raised));
        return Overlay::OverlayEntity::centerOnScreen(screen, gui().getScale(), widget.getSize(), offset);
    }

    // The controlled player's first unit that can move and is not its headquarters.
    static brennix::world::Unit& ownUnit()
    {
        brennix::world::Player& player = world().getControlledPlayer();
        for (brennix::world::Unit* unit : world().getUnitManager().getAll()) {
            if (&unit->getOwner() == &player && !unit->isHeadquarters() && !unit->isImmobile()) {
                return *unit;
            }
        }
        throw std::runtime_error("The controlled player has no unit.");
    }

    static inline std::unique_ptr<brennix::test::GUIGame> started;
};

void expectSamePosition(const ferun::core::Vector& actual, const ferun::core::Vector& expected, const std::string& what)
{
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
}

} // namespace

TEST_F(OverlayGame, EveryEntityHasItsOverlaysAndOnlyThoseInViewArePlacedOverTheMap)
{
    // Made again from the world after the scene's build: one of each kind per entity.
    for (const brennix::world::City* city : world().getCityManager().getAll()) {
        EXPECT_NE(overlay().findCityOverlay(city->getID()), nullptr);
        EXPECT_NE(overlay().findConstructionOverlay(city->getID()), nullptr);
    }
    for (const brennix::world::Unit* unit : world().getUnitManager().getAll()) {
        EXPECT_NE(overlay().findUnitOverlay(unit->getID()), nullptr);
        EXPECT_NE(overlay().findUnitFloatingOverlay(unit->getID()), nullptr);
    }
    for (const brennix::world::Tile* tile : world().getTileManager().getAll()) {
        EXPECT_NE(overlay().findBuildingOverlay(tile->getID()), nullptr);
        EXPECT_NE(overlay().findRegionOverlay(tile->getID()), nullptr);
        EXPECT_NE(overlay().findTileFloatingOverlay(tile->getID()), nullptr);
        EXPECT_NE(overlay().findYieldOverlay(tile->getID()), nullptr);
    }

    brennix::world::Unit& unit = ownUnit();
    lookAt(unit.getTile().getPosition());
    const brennix::scene::Cull& cull = scene().getCull();
    ASSERT_TRUE(cull.isInView(unit.getTile().getID()));

    // The unit's panel and its tile's yields (switched on) are shown where the formula puts them.
    overlay().setShowYields(true);
    frame();
    Overlay::UnitOverlay& unitOverlay = *overlay().findUnitOverlay(unit.getID());
    ASSERT_TRUE(unitOverlay.isVisible());
    EXPECT_EQ(unitOverlay.getParent(), overlay().getUnitOverlayContainer());
    const brennix::scene::unit::UnitGroup& group = *scene().getUnitGroupManager().find(unit.getID());
    expectSamePosition(unitOverlay.getPreferredPosition(), expectedPosition(group.getCenter(), true, unitOverlay, -10),
                       "unit overlay");
    Overlay::YieldOverlay& yield = *overlay().findYieldOverlay(unit.getTile().getID());
    ASSERT_TRUE(yield.isVisible());
    EXPECT_EQ(yield.getParent(), overlay().getYieldOverlayContainer());
    EXPECT_FALSE(overlayCaption(yield.getOutputLabel()).empty());
    expectSamePosition(yield.getPreferredPosition(),
                       expectedPosition(scene().getGround().getPosition(unit.getTile().getPosition()), false, yield, -151.5f),
                       "yield overlay");

    // Every attached overlay belongs to a tile in view; the tiles out of view have none.
    std::size_t attached = 0;
    for (const brennix::world::Tile* tile : world().getTileManager().getAll()) {
        const bool inView = cull.isInView(tile->getID());
        const Overlay::YieldOverlay* tileYield = overlay().findYieldOverlay(tile->getID());
        if (!inView) {
            EXPECT_EQ(tileYield->getParent(), nullptr) << tile->getID();
        }
        attached += tileYield->getParent() != nullptr ? 1 : 0;
    }
    EXPECT_GT(attached, 0u);
    EXPECT_EQ(attached, overlay().getYieldOverlayContainer()->getChildren().size());

    // Switched off, the yields go; a selected city hides every unit's panel.
    overlay().setShowYields(false);
    frame();
    EXPECT_FALSE(yield.isVisible());
    for (brennix::world::City* city : world().getCityManager().getAll()) {
        if (&city->getOwner() == &world().getControlledPlayer()) {
            controller().selectCity(*city);
            ASSERT_EQ(controller().getSelectedCity(), city);
            frame();
            EXPECT_FALSE(unitOverlay.isVisible());
            controller().deselect();
            frame();
        }
    }
    EXPECT_TRUE(unitOverlay.isVisible());
}

TEST_F(OverlayGame, UnitPanelsAndFloatingTextsFollowTheWorldsMessages)
{
    brennix::world::Unit& unit = ownUnit();
    lookAt(unit.getTile().getPosition());
    frame();
    Overlay::UnitOverlay& unitOverlay = *overlay().findUnitOverlay(unit.getID());
    Overlay::UnitFloatingOverlay& floating = *overlay().findUnitFloatingOverlay(unit.getID());
    ASSERT_TRUE(floating.isVisible());
    ASSERT_NE(floating.getParent(), nullptr);

    // Level, name and health from the unit on its updates (the level as far as the unit's
    // maximum lets it rise).
    const double hitpoints = unit.getHitpoints();
    unit.setExperience(brennix::world::Unit::getExperienceForLevel(1), &unit);
    unit.setName("Rook <b>");
    world().getUnitManager().getListeners().send(brennix::world::UnitUpdatedMessage(unit, world()));
    EXPECT_EQ(overlayCaption(unitOverlay.getLevelLabel()), Overlay::UnitOverlay::getLevelCaption(unit.getLevel()));
    EXPECT_EQ(unitOverlay.getLevelLabel()->isVisible(), unit.getLevel() != 0);
    EXPECT_TRUE(unitOverlay.getNameLabel()->isVisible());
    EXPECT_EQ(overlayCaption(unitOverlay.getNameLabel()), "Rook <b>");
    EXPECT_FALSE(unitOverlay.getNameLabel()->isParse());
    const Record before = floating.getRecord();

    // Damage waits for the unit's animation: nothing floats until the overlay update arrives.
    unit.setHitpoints(hitpoints - 1.5);
    world().getUnitManager().getListeners().send(brennix::world::UnitAttributeUpdatedMessage(unit, world(), unit));
    EXPECT_TRUE(floating.getQueue().empty());
    EXPECT_GE(overlay().getPendingAttributeMessageCount(), 1u);
    world().getUnitManager().getListeners().send(brennix::world::UnitOverlayUpdatedMessage(unit, world()));
    EXPECT_EQ(overlay().getPendingAttributeMessageCount(), 0u);
    EXPECT_NEAR(unitOverlay.getHealthBar()->getProgress(), unit.getHitpoints() / unit.getHitpointsMax(), 1e-9);
    std::vector<std::pair<std::string, std::string>> expected = Overlay::UnitFloatingOverlay::describeChanges(
        before, Overlay::UnitFloatingOverlay::record(unit), "", "");
    // The healing that follows before any frame queues behind it.
    unit.setHitpoints(hitpoints);
    world().getUnitManager().getListeners().send(brennix::world::UnitOverlayUpdatedMessage(unit, world()));
    expected.emplace_back("<style name='ShadowedHeading'/><style color='GUI/Green'/>+1.5<style color='Default'/>",
                          "FloatingOverlay");
    ASSERT_EQ(floating.getQueue().size(), expected.size());
    EXPECT_EQ(expected.front().first, "<style name='ShadowedHeading'/><style color='GUI/Red'/>-1.5<style color='Default'/>");

    // Shown one after another, each when the one before has passed its effect's half.
    std::vector<std::string> shown;
    int framesBetween = 0;
    for (int step = 0; step < 600 && shown.size() < expected.size(); ++step) {
        const ferun::gui::Label* before = floating.getLabel();
        frame(0.05);
        ++framesBetween;
        if (floating.getLabel() != nullptr && floating.getLabel() != before) {
            shown.push_back(overlayCaption(floating.getLabel()));
            EXPECT_EQ(floating.getChildren().size(), 1u);
            if (shown.size() > 1) {
                // The effect lasts two seconds: its half is 20 frames of 0.05 seconds.
                EXPECT_GE(framesBetween, 20);
            }
            framesBetween = 0;
        }
    }
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(shown[index], expected[index].first) << index;
    }
    // Changes recorded once are not told again.
    world().getUnitManager().getListeners().send(brennix::world::UnitOverlayUpdatedMessage(unit, world()));
    EXPECT_TRUE(floating.getQueue().empty());
    unit.setHitpoints(hitpoints);
    unit.setName("");
    world().getUnitManager().getListeners().send(brennix::world::UnitUpdatedMessage(unit, world()));
    EXPECT_FALSE(unitOverlay.getNameLabel()->isVisible());
}

TEST_F(OverlayGame, CitiesNotificationsAndTheTileHintFollowTheWorld)
{
    // Every city's name and population come from the city.
    for (brennix::world::City* city : world().getCityManager().getAll()) {
        Overlay::CityOverlay& cityOverlay = *overlay().findCityOverlay(city->getID());
        const std::uint32_t population = city->getResources().getPopulation();
        EXPECT_NE(overlayCaption(cityOverlay.getNameLabel()).find(city->getName()), std::string::npos)
            << overlayCaption(cityOverlay.getNameLabel()) << " | " << city->getName();
        EXPECT_NE(overlayCaption(cityOverlay.getPopulationLabel()).find("(" + std::to_string(population)), std::string::npos);
        city->getResources().setPopulation(population + 1);
        world().getCityManager().getListeners().send(brennix::world::CityUpdatedMessage(*city, world()));
        EXPECT_NE(overlayCaption(cityOverlay.getPopulationLabel()).find("(" + std::to_string(population + 1)), std::string::npos)
            << overlayCaption(cityOverlay.getPopulationLabel());
        city->getResources().setPopulation(population);
        world().getCityManager().getListeners().send(brennix::world::CityUpdatedMessage(*city, world()));
    }

    // A resource the controlled player gains on a tile floats over it; another player's does not.
    brennix::world::Unit& unit = ownUnit();
    lookAt(unit.getTile().getPosition());
    frame();
    brennix::world::Tile& ownTile = unit.getTile();
    Overlay::TileFloatingOverlay& tileFloating = *overlay().findTileFloatingOverlay(ownTile.getID());
    ASSERT_TRUE(tileFloating.isVisible());
    brennix::world::Player* other = nullptr;
    for (brennix::world::Player* player : world().getPlayerManager().getAll()) {
        if (player != &world().getControlledPlayer()) {
            other = player;
        }
    }
    ASSERT_NE(other, nullptr);
    brennix::world::GenericNotification<brennix::world::ResourcesGainedTileNotification> foreign(*other, ownTile, "Ore", 3);
    brennix::world::GenericNotification<brennix::world::ResourcesGainedTileNotification> own(world().getControlledPlayer(), ownTile, "Ore", 3);
    using TileGained = brennix::world::NotificationOccuredMessage<brennix::world::ResourcesGainedTileNotification>;
    world().getNotificationManager().getListeners().send(TileGained(foreign));
    EXPECT_TRUE(tileFloating.getQueue().empty());
    world().getNotificationManager().getListeners().send(TileGained(own));
    ASSERT_EQ(tileFloating.getQueue().size(), 1u);
    EXPECT_EQ(tileFloating.getQueue().front().first, Overlay::FloatingOverlay::formatGain("Ore", 3));

    // What the player's unit finds exploring floats over the unit, the rewards joined.
    Overlay::UnitFloatingOverlay& unitFloating = *overlay().findUnitFloatingOverlay(unit.getID());
    ASSERT_TRUE(unitFloating.isVisible());
    const std::size_t queued = unitFloating.getQueue().size();
    ASSERT_FALSE(world().getFeatureTypeManager().getAll().empty());
    brennix::world::GenericNotification<brennix::world::FeatureExploredNotification> explored(
        world().getControlledPlayer(), ownTile, *world().getFeatureTypeManager().getAll().front(),
        std::vector<std::string>{"10 Ore", "a map"});
    world().getNotificationManager().getListeners().send(
        brennix::world::NotificationOccuredMessage<brennix::world::FeatureExploredNotification>(explored));
    ASSERT_EQ(unitFloating.getQueue().size(), queued + 1);
    EXPECT_EQ(unitFloating.getQueue().back(),
              std::make_pair(std::string("<style name='ShadowedHeading'/>10 Ore, a map"), std::string("FloatingOverlayLong")));

    // The cursor over the middle of the map: the hint describes the tile under it.
    brennix::gui::world::TileHint& hint = gui().getWorldScreen()->getWorldHUD()->getTileHint();
    for (const float x : {390.0f, 400.0f}) {
        ferun::input::Event event;
        event.type = ferun::input::Event::CursorMoved;
        event.position = ferun::core::Vector(x, 300, 0, 1);
        ferun::input::Input& input = *application().getInput();
        input.getEventQueue().push(event);
        while (input.getEventQueue().next()) {
            gui().processInput();
        }
    }
    const brennix::world::Tile* hovered = controller().getHoveredTile();
    ASSERT_NE(hovered, nullptr);
    const std::string text = hovered->getHint();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(controller().getHintComponent(), &hint);
    EXPECT_EQ(overlayCaption(&hint), ferun::core::UTF32String(text).toUTF8());
}

TEST_F(OverlayGame, TheConstructionOverlayFollowsTheCurrentOrderOfTheCitysConstruction)
{
    brennix::world::City* city = nullptr;
    for (brennix::world::City* candidate : world().getCityManager().getAll()) {
        if (&candidate->getOwner() == &world().getControlledPlayer()) {
            city = candidate;
        }
    }
    ASSERT_NE(city, nullptr);
    brennix::world::BuildingGroup* group = city->getConstructionBuildingGroup();
    ASSERT_NE(group, nullptr);
    Overlay::ConstructionOverlay& construction = *overlay().findConstructionOverlay(city->getID());
    const auto send = [&] {
        world().getCityManager().getListeners().send(brennix::world::CityUpdatedMessage(*city, world()));
    };

    // An order the group can carry out on a tile of the city, made current.
    brennix::world::action::Action* order = nullptr;
    brennix::world::Tile* target = nullptr;
    for (brennix::world::action::Action* action : group->getActions().getActions()) {
        for (brennix::world::Tile* tile : world().getTileManager().getAll()) {
            if (order == nullptr && action->isVisible() && tile->getCity() == city && action->isValid(tile)) {
                order = action;
                target = tile;
            }
        }
    }
    ASSERT_NE(order, nullptr);
    group->cancelAllOrders();
    group->setOrder(brennix::world::Order(*order, target));
    send();
    EXPECT_TRUE(construction.getOrderButton()->isVisible());
    // Shown only for the selected city, over the order's target.
    frame();
    EXPECT_FALSE(construction.isVisible());
    controller().selectCity(*city);
    lookAt(target->getPosition());
    frame();
    ASSERT_TRUE(construction.isVisible());
    EXPECT_EQ(construction.getParent(), overlay().getConstructionOverlayContainer());
    expectSamePosition(construction.getPreferredPosition(),
                       expectedPosition(scene().getGround().getPosition(target->getPosition()), false, construction, -64),
                       "construction overlay");

    // The order gone, the next refresh finds none: the button goes and the overlay stays put.
    const ferun::core::Vector placed = construction.getPreferredPosition();
    group->endOrder();
    group->cancelAllOrders();
    send();
    frame();
    EXPECT_FALSE(construction.getOrderButton()->isVisible());
    expectSamePosition(construction.getPreferredPosition(), placed, "construction overlay without order");
    controller().deselect();
    frame();
}

TEST_F(OverlayGame, TheSelectedCitysTilesShowTheirBuildingSlots)
{
    brennix::world::City* city = nullptr;
    for (brennix::world::City* candidate : world().getCityManager().getAll()) {
        if (&candidate->getOwner() == &world().getControlledPlayer()) {
            city = candidate;
        }
    }
    ASSERT_NE(city, nullptr);
    lookAt(city->getTile().getPosition());
    frame();
    EXPECT_FALSE(overlay().findBuildingOverlay(city->getTile().getID())->isVisible());
    controller().selectCity(*city);
    frame();
    std::size_t checked = 0;
    std::size_t filled = 0;
    for (brennix::world::Tile* tile : world().getTileManager().getAll()) {
        const Overlay::BuildingOverlay& buildings = *overlay().findBuildingOverlay(tile->getID());
        if (tile->getCity() != city || !scene().getCull().isInView(tile->getID())) {
            EXPECT_FALSE(buildings.isVisible() && buildings.getParent() != nullptr) << tile->getID();
            continue;
        }
        ++checked;
        EXPECT_TRUE(buildings.isVisible());
        EXPECT_EQ(buildings.getParent(), overlay().getBuildingOverlayContainer());
        // Each building in as many slots as it needs, in the tile's order, the rest empty.
        ASSERT_EQ(buildings.getSlots().size(), tile->getBuildingSlots(&city->getOwner())) << tile->getID();
        std::vector<const brennix::world::Building*> expected;
        for (const brennix::world::Building* building : tile->getBuildings()) {
            for (std::uint32_t slot = 0; slot < std::max(building->getSlotsRequired(), 1u); ++slot) {
                expected.push_back(building);
            }
        }
        for (std::size_t index = 0; index < buildings.getSlots().size(); ++index) {
            const Overlay::BuildingSlot& slot = *buildings.getSlots()[index];
            const brennix::world::Building* building = index < expected.size() ? expected[index] : nullptr;
            filled += building != nullptr ? 1 : 0;
            EXPECT_EQ(slot.getBuilding(), building) << tile->getID() << " " << index;
            const bool built = building != nullptr && building->isConstructed();
            EXPECT_EQ(slot.getIcon()->isVisible(), built) << tile->getID() << " " << index;
            EXPECT_EQ(slot.getOwnOpacity(), built ? -1.0 : 0.75) << tile->getID() << " " << index;
        }
    }
    EXPECT_GT(checked, 0u);
    EXPECT_GT(filled, 0u);
    controller().deselect();
    frame();
}

TEST_F(OverlayGame, ATimedActionHidesTheUnitsPanelUntilItsResultsShow)
{
    brennix::world::Unit& unit = ownUnit();
    const auto action = [&unit](const std::string& suffix) {
        for (brennix::world::action::Action* candidate : unit.getActions().getActions()) {
            const std::string name = brennix::world::getPrototypeName(*candidate);
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                return candidate;
            }
        }
        throw std::runtime_error("The unit has no action " + suffix + ".");
    };
    lookAt(unit.getTile().getPosition());
    frame();
    Overlay::UnitOverlay& unitOverlay = *overlay().findUnitOverlay(unit.getID());
    ASSERT_TRUE(unitOverlay.isVisible());

    // An instant order leaves the panel; a timed one that is not a walk hides it.
    const struct {
        const char* action;
        bool suppressed;
    } cases[] = {{"/Skip", false}, {"/Endure", true}};
    for (const auto& entry : cases) {
        brennix::world::action::Action& order = *action(entry.action);
        ASSERT_EQ(order.getDurationInSeconds() > 0, entry.suppressed) << entry.action;
        unit.setOrder(brennix::world::Order(order, &unit.getTile()));
        EXPECT_EQ(unitOverlay.isSuppressed(), entry.suppressed) << entry.action;
        frame();
        EXPECT_EQ(unitOverlay.isVisible(), !entry.suppressed) << entry.action;
        // The animation's moment of results brings it back.
        world().getUnitManager().getListeners().send(brennix::world::UnitOverlayUpdatedMessage(unit, world()));
        EXPECT_FALSE(unitOverlay.isSuppressed());
        frame();
        EXPECT_TRUE(unitOverlay.isVisible()) << entry.action;
        unit.endOrder();
        unit.cancelAllOrders();
    }
}

// Off until mended, with the test above: the same yields fault in some runs.
TEST_F(OverlayGame, ChoosingATargetForTheSelectedCityShowsTheYieldsOfTheTilesItAccepts)
{
    brennix::world::City* city = nullptr;
    for (brennix::world::City* candidate : world().getCityManager().getAll()) {
        if (&candidate->getOwner() == &world().getControlledPlayer()) {
            city = candidate;
        }
    }
    ASSERT_NE(city, nullptr);
    brennix::world::BuildingGroup& group = *city->getConstructionBuildingGroup();
    brennix::world::action::Action* construct = nullptr;
    for (brennix::world::action::Action* action : group.getActions().getActions()) {
        // One that some tile of the city accepts.
        const std::string name = brennix::world::getPrototypeName(*action);
        for (brennix::world::Tile* tile : world().getTileManager().getAll()) {
            if (construct == nullptr && name.find("/Construct") != std::string::npos && tile->getCity() == city &&
                action->isValid(tile)) {
                construct = action;
            }
        }
    }
    ASSERT_NE(construct, nullptr);
    lookAt(city->getTile().getPosition());
    controller().selectCity(*city);
    controller().selectAction(*construct);
    ASSERT_TRUE(controller().isSelectingTarget());
    frame();
    std::size_t accepted = 0;
    for (brennix::world::Tile* tile : world().getTileManager().getAll()) {
        if (!scene().getCull().isInView(tile->getID())) {
            continue;
        }
        const bool valid = construct->isValid(tile);
        accepted += valid ? 1 : 0;
        EXPECT_EQ(overlay().findYieldOverlay(tile->getID())->isVisible(), valid) << tile->getID();
    }
    EXPECT_GT(accepted, 0u);
    // The choice over, the yields go.
    controller().cancelTargetSelection();
    frame();
    for (brennix::world::Tile* tile : world().getTileManager().getAll()) {
        if (scene().getCull().isInView(tile->getID())) {
            EXPECT_FALSE(overlay().findYieldOverlay(tile->getID())->isVisible()) << tile->getID();
        }
    }
    controller().deselect();
    frame();
}

namespace {

// An action of the element's kind, made by the world's factory and held by the actor for one
// test: it leaves the actor's list and the world's actions when the holder goes.
class GivenAction {
public:
    GivenAction(brennix::world::Actor& actor, const std::string& xml)
        : actor(actor), action(&brennix::test::grantAction(actor, xml))
    {
    }
    GivenAction(const GivenAction&) = delete;
    GivenAction& operator=(const GivenAction&) = delete;
    ~GivenAction()
    {
        for (brennix::world::action::Action* kept : actor.getActions().release()) {
            if (kept != action) {
                actor.getActions().insert(*kept);
            }
        }
        actor.getWorld().getActionManager().remove(*action);
    }

    brennix::world::action::Action& get() const { return *action; }

private:
    brennix::world::Actor& actor;
    brennix::world::action::Action* action = nullptr;
};

} // namespace

// The yields give way to what the chosen action tells of a tile: the price of a priced ability
// over every tile it could take, the yields in reach of a tile's consumption; an ability aimed at
// buildings shows the building slots of the tiles it accepts, with no city selected.
TEST_F(OverlayGame, TheChosenActionsTileTextsAndBuildingTargetsShowOverTheMap)
{
    namespace bw = brennix::world;
    bw::Player& player = world().getControlledPlayer();
    bw::Unit& unit = ownUnit();
    lookAt(unit.getTile().getPosition());
    const auto inView = [](const bw::Tile& tile) { return scene().getCull().isInView(tile.getID()); };
    const auto caption = [](const Overlay::YieldOverlay& yield) { return yield.getOutputLabel()->getCaption().toUTF8(); };

    bw::action::Action* priced = nullptr;
    for (bw::action::Action* action : player.getActions().getActions()) {
        if (priced == nullptr && action->hasTileHint()) {
            priced = action;
        }
    }
    ASSERT_NE(priced, nullptr) << "the faction has a priced ability";
    controller().selectAction(*priced);
    ASSERT_TRUE(controller().isSelectingTarget());
    frame();
    std::size_t labelled = 0;
    for (bw::Tile* tile : world().getTileManager().getAll()) {
        if (!inView(*tile)) {
            continue;
        }
        const Overlay::YieldOverlay& yield = *overlay().findYieldOverlay(tile->getID());
        const bool shown = player.isVisible(*tile) && priced->isValidTarget(tile);
        EXPECT_EQ(yield.isVisible(), shown) << tile->getID();
        if (shown) {
            ++labelled;
            EXPECT_EQ(caption(yield), priced->getTileHint(tile)) << tile->getID();
        }
    }
    EXPECT_GT(labelled, 0u);
    controller().cancelTargetSelection();
    controller().deselect();
    frame();

    {
        const GivenAction consume(unit, "<consumeTile><beginTargets><target rangeMax=\"1\"/></beginTargets></consumeTile>");
        controller().selectUnit(unit);
        controller().selectAction(consume.get());
        ASSERT_TRUE(controller().isSelectingTarget());
        frame();
        std::size_t near = 0;
        for (bw::Tile* tile : world().getTileManager().getAll()) {
            if (!inView(*tile)) {
                continue;
            }
            const std::uint32_t distance = tile == &unit.getTile() ? 0 : unit.getTile().getDistance(*tile);
            const bool shown = distance <= 1 && consume.get().isValid(tile);
            near += shown ? 1 : 0;
            EXPECT_EQ(overlay().findYieldOverlay(tile->getID())->isVisible(), shown) << tile->getID();
        }
        EXPECT_GT(near, 0u);
        controller().cancelTargetSelection();
        controller().deselect();
        frame();
    }

    bw::City& city = *player.getCities().front();
    const GivenAction surge(player, "<powerSurge><beginTargets><target/></beginTargets></powerSurge>");
    ASSERT_TRUE(surge.get().targetsBuildings());
    lookAt(city.getTile().getPosition());
    Overlay::BuildingOverlay* slots = overlay().findBuildingOverlay(city.getTile().getID());
    ASSERT_NE(slots, nullptr);
    EXPECT_FALSE(slots->isVisible()) << "no city selected";
    controller().selectAction(surge.get());
    ASSERT_TRUE(controller().isSelectingTarget());
    ASSERT_EQ(controller().getSelectedCity(), nullptr);
    frame();
    EXPECT_TRUE(slots->isVisible());
    controller().cancelTargetSelection();
    controller().deselect();
    frame();
    EXPECT_FALSE(slots->isVisible());
}

namespace {

namespace bw = brennix::world;

// The controlled player's first enemy that is not the wilds.
bw::Player& enemyOf(bw::World& world, const bw::Player& player)
{
    for (bw::Player* other : world.getPlayerManager().getAll()) {
        if (other != &player && !other->isNeutral() && player.isEnemy(*other)) {
            return *other;
        }
    }
    throw std::runtime_error("The player has no enemy.");
}

// A free tile at the distance from the tile that the player sees.
bw::Tile* freeSeenTile(const bw::Player& player, const bw::Tile& from, std::uint32_t distance,
                       const bw::Tile* besides = nullptr)
{
    for (bw::Tile* tile : from.getTilesInRange(distance, 0)) {
        if (tile != besides && from.getDistance(*tile) == distance && tile->getUnit() == nullptr &&
            tile->getCity() == nullptr && player.isVisible(*tile)) {
            return tile;
        }
    }
    return nullptr;
}

bw::Unit& spawn(bw::World& world, const std::string& type, bw::Player& owner, bw::Tile& tile)
{
    bw::Unit& unit = *world.getUnitManager().add(
        std::make_unique<bw::Unit>(world.getUnitTypeManager().get(type), owner, tile, nullptr));
    world.getUnitManager().getListeners().send(bw::UnitAddedMessage(unit, world));
    return unit;
}

// A trait type of the test's own with the effects, read from a file as the game reads its data,
// named "Test/" + the name and shown as the name. It lives as long as the program, past the
// world that holds its traits.
bw::TraitType& makeTraitType(bw::World& world, const std::string& name, const std::string& effects)
{
    static std::vector<std::unique_ptr<bw::TraitType>> types;
    const ferun::test::TempDirectory folder;
    const std::filesystem::path file = folder / (name + ".xml");
    std::ofstream(file) << "<trait category=\"Buff\" visibilityCategory=\"Unit\"><modifiers><modifier><effects>"
                        << effects << "</effects></modifier></modifiers></trait>";
    types.push_back(std::make_unique<bw::TraitType>(world, "Test/" + name, file));
    types.back()->load();
    world.getLanguage().set("Traits/Test/" + name, name);
    return *types.back();
}

// The next one-in-ten draw of the layer's barks comes up (or does not): the engine is seeded
// with the first seed whose first draw says so.
void setNextBarkChance(Overlay& overlay, bool comesUp)
{
    for (std::uint32_t seed = 1;; ++seed) {
        ferun::core::MersenneTwister probe(seed);
        if ((ferun::core::Random::getInt(probe, 0, 9) == 0) == comesUp) {
            overlay.getBarkRandom().seed(seed);
            return;
        }
    }
}

// Every line the unit's type may say in the situation, as the string table lists them.
std::vector<std::string> barkLinesOf(const bw::Unit& unit, const std::string& situation)
{
    const ferun::core::Language& strings = unit.getWorld().getLanguage();
    const std::string typeName = unit.getType().ferun::core::XMLResource::getName();
    const std::string* set = strings.find("Barks/" + typeName);
    const std::string key = "Barks/" + (set != nullptr ? *set : typeName) + ":" + situation;
    std::vector<std::string> lines;
    const std::string* count = strings.find(key + "Count");
    for (int index = 0; count != nullptr && index < std::stoi(*count); ++index) {
        lines.push_back("<style name='Shadowed'/>" + strings.get(key + "#" + std::to_string(index)));
    }
    return lines;
}

} // namespace

// A unit whose trait keeps enemies from shooting as it arrives says so at the end of a move,
// but only when an enemy it sees within its sight could have shot at its tile; the first such
// trait is named, and only after a move.
TEST_F(OverlayGame, AMoveEndedUnderAnEnemysGunsNamesTheTraitThatKeptItsShotBack)
{
    bw::Unit& unit = ownUnit();
    lookAt(unit.getTile().getPosition());
    frame();
    Overlay::UnitFloatingOverlay& floating = *overlay().findUnitFloatingOverlay(unit.getID());
    ASSERT_TRUE(floating.isVisible());
    ASSERT_NE(floating.getParent(), nullptr);
    bw::action::Action* move = unit.getActions().getMove();
    bw::action::Action* other = nullptr;
    for (bw::action::Action* action : unit.getActions().getActions()) {
        if (other == nullptr && !action->isMovement() && !action->isMovementOrder()) {
            other = action;
        }
    }
    ASSERT_NE(move, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_GE(unit.getSight(), 2);

    bw::TraitType& unwatched = makeTraitType(world(), "Unwatched", "<preventEnemyOverwatch add=\"1\"/>");
    bw::TraitType& plain = makeTraitType(world(), "Plain", "<preventEnemyOverwatch add=\"0\"/>");
    bw::TraitType& unseen = makeTraitType(world(), "Unseen", "<preventEnemyOverwatch add=\"2\"/>");
    // The layer's bark after a move never comes between.
    overlay().setBarkCooldown(1000.0);

    // What a move's end adds to the unit's texts.
    const auto moveEnded = [&](bw::action::Action& action) {
        const std::size_t queued = floating.getQueue().size();
        const bw::Order previous = unit.getCurrentOrder();
        {
            bw::World::TemporaryScope scope(world());
            unit.setOrder(bw::Order(action, &unit.getTile()));
            overlay().onMessage(bw::UnitOrderEndedMessage(unit, world()));
            unit.setOrder(previous);
        }
        std::vector<std::string> added;
        for (std::size_t index = queued; index < floating.getQueue().size(); ++index) {
            EXPECT_EQ(floating.getQueue()[index].second, "FloatingOverlay");
            added.push_back(floating.getQueue()[index].first);
        }
        return added;
    };
    const auto named = [&](const bw::Trait& trait) {
        return std::vector<std::string>{"<style name='ShadowedHeading'/> " + trait.getIconMarkup(unit) + " " +
                                        trait.getName()};
    };
    using Texts = std::vector<std::string>;

    // Nobody watches yet.
    bw::Trait& kept = unit.getTraits().add(std::make_unique<bw::Trait>(world(), unwatched, nullptr));
    EXPECT_EQ(Overlay::describePreventedOverwatch(unit), "");
    EXPECT_EQ(moveEnded(*move), Texts{});

    // An enemy rifleman two tiles off that could shoot at the unit's tile.
    bw::Tile* post = freeSeenTile(world().getControlledPlayer(), unit.getTile(), 2);
    ASSERT_NE(post, nullptr);
    bw::Unit& watcher = spawn(world(), "Alpha/Trooper", enemyOf(world(), unit.getOwner()), *post);
    watcher.setActionPoints(watcher.getActionPointsMax());
    watcher.getOwner().updateVisibility();
    ASSERT_TRUE(watcher.canOverwatchTile(unit.getTile()));
    EXPECT_EQ(named(kept).front().rfind("<style name='ShadowedHeading'/> <icon", 0), 0u) << named(kept).front();
    EXPECT_NE(named(kept).front().find("Unwatched"), std::string::npos) << named(kept).front();
    EXPECT_EQ(moveEnded(*move), named(kept));
    // Another order's end says nothing.
    EXPECT_EQ(moveEnded(*other), Texts{});
    // A watcher out of action points could not have shot.
    watcher.setActionPoints(0.0);
    EXPECT_EQ(moveEnded(*move), Texts{});
    watcher.setActionPoints(watcher.getActionPointsMax());
    // A trait of the kind that prevents nothing is passed over; of two that prevent, the first
    // in the unit's order of traits (by their types' names) is named, once.
    bw::Trait& nothing = unit.getTraits().add(std::make_unique<bw::Trait>(world(), plain, nullptr));
    unit.getTraits().remove(kept);
    EXPECT_EQ(moveEnded(*move), Texts{});
    bw::Trait& second = unit.getTraits().add(std::make_unique<bw::Trait>(world(), unwatched, nullptr));
    bw::Trait& first = unit.getTraits().add(std::make_unique<bw::Trait>(world(), unseen, nullptr));
    EXPECT_EQ(moveEnded(*move), named(first));
    unit.getTraits().remove(first);
    EXPECT_EQ(moveEnded(*move), named(second));
    // An ally's unit there is no threat.
    unit.getTraits().remove(nothing);
    world().getUnitManager().remove(watcher);
    frame();
    bw::Unit& friendly = spawn(world(), "Alpha/Trooper", unit.getOwner(), *post);
    friendly.setActionPoints(friendly.getActionPointsMax());
    EXPECT_EQ(moveEnded(*move), Texts{});
    unit.getTraits().remove(second);
    world().getUnitManager().remove(friendly);
    overlay().setBarkCooldown(0.0);
    EXPECT_TRUE(frameUntil([&] { return post->getUnit() == nullptr; }, 60));
}

// With barks on, a unit remarks now and then on what happens to it: one draw of one in ten
// decides, and the line comes from its type's lines for the situation, in the long effect.
TEST_F(OverlayGame, UnitsBarkOnTheirOwnEventsWhenTheirChanceComesUp)
{
    ferun::core::Configuration& configuration = application().getCore()->getConfiguration();
    bw::Unit& unit = ownUnit();
    ASSERT_EQ(unit.getType().ferun::core::XMLResource::getName().rfind("Alpha/", 0), 0u) << "the lines are Alpha's";
    lookAt(unit.getTile().getPosition());
    frame();
    Overlay::UnitFloatingOverlay& floating = *overlay().findUnitFloatingOverlay(unit.getID());
    ASSERT_TRUE(floating.isVisible());
    bw::action::Action* move = unit.getActions().getMove();
    bw::action::Action* attack = unit.getActions().getAttack();
    ASSERT_NE(move, nullptr);
    ASSERT_NE(attack, nullptr);
    ASSERT_TRUE(attack->getData().shoutString.empty());
    // An artefact and an enemy beside the unit.
    bw::Tile* relic = freeSeenTile(world().getControlledPlayer(), unit.getTile(), 1);
    ASSERT_NE(relic, nullptr);
    bw::Unit& artefact = spawn(world(), "Neutral/Artefact", world().getPlayerManager().getNeutral(), *relic);
    ASSERT_TRUE(artefact.hasTrait(brennix::trait::artefact));
    bw::Tile* front = freeSeenTile(world().getControlledPlayer(), unit.getTile(), 1, relic);
    ASSERT_NE(front, nullptr);
    bw::Unit& enemy = spawn(world(), "Alpha/Trooper", enemyOf(world(), unit.getOwner()), *front);
    frame();
    const double hitpoints = unit.getHitpoints();
    const double experience = unit.getExperience();

    const auto orderOf = [&](bw::action::Action& action, bw::Tile& target, bool begun) {
        const bw::Order previous = unit.getCurrentOrder();
        bw::World::TemporaryScope scope(world());
        unit.setOrder(bw::Order(action, &target));
        if (begun) {
            overlay().onMessage(bw::UnitOrderBegunMessage(unit, world()));
        } else {
            overlay().onMessage(bw::UnitOrderEndedMessage(unit, world()));
        }
        unit.setOrder(previous);
    };
    const auto showChanges = [&] {
        world().getUnitManager().getListeners().send(bw::UnitOverlayUpdatedMessage(unit, world()));
    };
    // The unit may gain experience while it holds this trait.
    bw::Trait* veteran = nullptr;
    // Each case sets the unit up (its texts recorded), then makes the event happen.
    const struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> event;
        // The situation the line comes from; empty for the unit's situational line.
        const char* situation;
    } cases[] = {
        {"an attack begun", [] {}, [&] { orderOf(*attack, *front, true); }, "Attack"},
        {"a move towards an artefact begun", [] {}, [&] { orderOf(*move, *relic, true); }, "Artefact"},
        {"a move ended", [] {}, [&] { orderOf(*move, unit.getTile(), false); }, ""},
        {"a wound past three quarters",
         [&] {
             unit.setHitpoints(unit.getHitpointsMax());
             showChanges();
         },
         [&] {
             unit.setHitpoints(unit.getHitpointsMax() * 0.2);
             showChanges();
         },
         "Hurt"},
        {"experience gained",
         [&] {
             if (veteran == nullptr) {
                 veteran = &unit.getTraits().add(std::make_unique<bw::Trait>(
                     world(), makeTraitType(world(), "Veteran", "<levelMax add=\"1\"/>"), nullptr));
             }
             unit.setExperience(0.0, nullptr);
             showChanges();
         },
         [&] {
             // Short of a level, whose gain would heal the unit too.
             unit.setExperience(0.5, nullptr);
             ASSERT_EQ(unit.getExperience(), 0.5);
             showChanges();
         },
         "Victory"},
        {"a rally from shaken",
         [&] {
             unit.getTraits().add(
                 std::make_unique<bw::Trait>(world(), world().getTraitTypeManager().get(brennix::trait::shaken), nullptr));
             showChanges();
         },
         [&] {
             unit.getTraits().remove(brennix::trait::shaken);
             showChanges();
         },
         ""},
    };
    const std::string shadowed = "<style name='Shadowed'/>";
    for (const Case& entry : cases) {
        for (const bool comesUp : {false, true}) {
            configuration.set("General/ShowBarks", "0");
            entry.prepare();
            configuration.set("General/ShowBarks", "1");
            overlay().setBarkCooldown(0.0);
            const std::size_t queued = floating.getQueue().size();
            setNextBarkChance(overlay(), comesUp);
            entry.event();
            std::vector<std::pair<std::string, std::string>> barks;
            for (std::size_t index = queued; index < floating.getQueue().size(); ++index) {
                if (floating.getQueue()[index].second == "FloatingOverlayLong") {
                    barks.push_back(floating.getQueue()[index]);
                }
            }
            if (!comesUp) {
                EXPECT_TRUE(barks.empty()) << entry.what;
                EXPECT_EQ(overlay().getBarkCooldown(), 0.0) << entry.what;
                continue;
            }
            ASSERT_EQ(barks.size(), 1u) << entry.what;
            const std::string& line = barks.front().first;
            if (*entry.situation != '\0') {
                const std::vector<std::string> lines = barkLinesOf(unit, entry.situation);
                EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << entry.what << ": " << line;
            } else {
                EXPECT_EQ(line.rfind(shadowed, 0), 0u) << entry.what << ": " << line;
                EXPECT_GT(line.size(), shadowed.size()) << entry.what;
            }
            EXPECT_DOUBLE_EQ(overlay().getBarkCooldown(), Overlay::barkCooldownSeconds) << entry.what;
        }
    }
    // Within the cooldown, and with barks off, the chance coming up says nothing.
    for (const bool off : {false, true}) {
        configuration.set("General/ShowBarks", off ? "0" : "1");
        overlay().setBarkCooldown(off ? 0.0 : 1.0);
        const std::size_t queued = floating.getQueue().size();
        setNextBarkChance(overlay(), true);
        orderOf(*attack, *front, true);
        EXPECT_EQ(floating.getQueue().size(), queued) << off;
    }
    configuration.set("General/ShowBarks", "0");
    overlay().setBarkCooldown(0.0);
    unit.setHitpoints(hitpoints);
    unit.setExperience(experience, nullptr);
    if (veteran != nullptr) {
        unit.getTraits().remove(*veteran);
    }
    showChanges();
    world().getUnitManager().remove(artefact);
    world().getUnitManager().remove(enemy);
    EXPECT_TRUE(frameUntil([&] { return relic->getUnit() == nullptr && front->getUnit() == nullptr; }, 60));
}

// A unit that went leaves its slot in the world's unit manager empty while a later unit keeps
// its own: the world HUD's overlays, made again when the scene has been built again, pass over
// the empty slot and every unit still there has its panels. (Last of the suite: it leaves empty
// slots behind.)
TEST_F(OverlayGame, TheOverlaysMadeAgainAfterASceneBuildPassOverTheSlotOfAUnitThatWent)
{
    brennix::world::Unit& own = ownUnit();
    brennix::world::UnitManager& units = world().getUnitManager();
    std::vector<brennix::world::Unit*> spawned;
    for (brennix::world::Tile* tile : own.getTile().getTilesInRange(3, 1)) {
        if (spawned.size() < 2 && tile->getUnit() == nullptr && tile->getCity() == nullptr) {
            brennix::world::Unit& unit = *units.add(
                std::make_unique<brennix::world::Unit>(own.getType(), own.getOwner(), *tile, nullptr));
            units.getListeners().send(brennix::world::UnitAddedMessage(unit, world()));
            spawned.push_back(&unit);
        }
    }
    ASSERT_EQ(spawned.size(), 2u);
    frame();
    const std::uint32_t gone = spawned[0]->getID();
    const std::uint32_t kept = spawned[1]->getID();
    ASSERT_LT(gone, kept);
    ASSERT_NE(overlay().findUnitOverlay(gone), nullptr);
    units.remove(*spawned[0]);
    ASSERT_TRUE(frameUntil([&] { return units.find(gone) == nullptr; }, 60));
    ASSERT_LT(gone, units.getAll().size());
    ASSERT_EQ(units.getAll()[gone], nullptr);
    EXPECT_EQ(overlay().findUnitOverlay(gone), nullptr);

    gui().getWorldScreen()->onSceneBuilt();
    frame();
    EXPECT_EQ(overlay().findUnitOverlay(gone), nullptr);
    EXPECT_EQ(overlay().findUnitFloatingOverlay(gone), nullptr);
    for (const brennix::world::Unit* unit : units.getAll()) {
        if (unit != nullptr) {
            EXPECT_NE(overlay().findUnitOverlay(unit->getID()), nullptr) << unit->getID();
            EXPECT_NE(overlay().findUnitFloatingOverlay(unit->getID()), nullptr) << unit->getID();
        }
    }
    EXPECT_NE(overlay().findUnitOverlay(kept), nullptr);
    units.remove(*spawned[1]);
    EXPECT_TRUE(frameUntil([&] { return units.find(kept) == nullptr; }, 60));
}
