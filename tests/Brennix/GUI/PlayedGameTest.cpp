#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/World/BattlePanel.h"
#include "Brennix/GUI/World/EndTurnButton.h"
#include "Brennix/GUI/World/NotificationList.h"
#include "Brennix/GUI/World/NotificationListItem.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/StatsPanel.h"
#include "Brennix/GUI/World/TopBar.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Notification/CityGrownNotification.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

#include "Brennix/GUI/Support/GUIGame.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Support/Distribution/Steam/ScriptedSDK.h"
#include "Support/ArgumentRecord.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace bw = brennix::world;

std::string shownCaption(const ferun::gui::Label* label) { return label->getCaption().toUTF8(); }

} // namespace

// The whole program on its virtual display with the store platform's scripted library: a game of
// the Zubs against a computer player, played for several turns through the world's own orders.
// FERUN_TEST_SHOTS names a folder that receives the screenshots the test takes along the way.
class PlayedGame : public testing::Test {
public:
    static void SetUpTestSuite()
    {
        opener = std::make_unique<ferun::test::TempDirectory>();
        // A stand-in for the desktop's opener that writes down what it was given.
        ferun::test::writeFile(*opener / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$PLAYED_OPEN_RECORD.part\"\n"
                                                     "mv \"$PLAYED_OPEN_RECORD.part\" \"$PLAYED_OPEN_RECORD\"\n");
        std::filesystem::permissions(*opener / "xdg-open", std::filesystem::perms::owner_all);
        search = std::make_unique<ferun::test::ScopedEnvironment>(
            "PATH", opener->getPath().string() + ":" + std::string(std::getenv("PATH")));
        record = std::make_unique<ferun::test::ScopedEnvironment>("PLAYED_OPEN_RECORD", (*opener / "record.txt").string());
        sdk = std::make_shared<ferun::distribution::steam::ScriptedSDK>();
        for (const char* name : {"FoundCity", "FoundSecondCity", "ProduceUnit", "ResearchTechnology", "CaptureOutpost"}) {
            sdk->addAchievement(name, false);
        }
        sdk->addStat("UnitsKilledByPlayer", 0);
        started = std::make_unique<brennix::test::GUIGame>(brennix::test::GUIGame::Options{
            .settings = {{"General/ShowCinematics", "0"},
                         {"General/ShowBarks", "0"},
                         {"General/AutoCycleUnits", "0"},
                         // Not the first run: the store's message is due.
                         {"General/CurrentVersion", "1.14.2"},
                         {"General/ShownFollowOnSteam", "0"},
                         {"World/Size", "0"},
                         {"World/Players", "Porvin Blue,2,Zubs,0,Evil Vrox Scarlet,2,Alpha,0"}},
            // The main loop's platform step, which brings the platform's answers, then the GUI's.
            .frame =
                [] {
                    application().getDistribution()->update();
                    gui().update(1.0 / 30.0);
                },
            .steamSDK = sdk});
    }

    static void TearDownTestSuite()
    {
        started.reset();
        sdk.reset();
        record.reset();
        search.reset();
        opener.reset();
    }

    static brennix::Application& application() { return started->getApplication(); }
    static brennix::gui::GUI& gui() { return *application().getGUI(); }
    static bw::World& world() { return *application().getWorld(); }
    static bw::Player& player() { return world().getControlledPlayer(); }
    static brennix::gui::world::WorldHUD& hud() { return *gui().getWorldScreen()->getWorldHUD(); }
    static bool frameUntil(const std::function<bool()>& done, double seconds = 600)
    {
        return started->frameUntil(done, seconds);
    }

    // The whole frame drawn as the main loop draws it, kept as a screenshot when a folder asks
    // for them.
    static void shoot(const std::string& name)
    {
        started->draw();
        const char* folder = std::getenv("FERUN_TEST_SHOTS");
        if (folder == nullptr) {
            return;
        }
        const std::filesystem::path shots = application().getCore()->getProject().getUserDataPath() / "ScreenShots";
        std::filesystem::remove_all(shots);
        application().getVideo()->getDisplay().captureScreenShot(ferun::video::ImageFormat::PNG);
        for (const auto& entry : std::filesystem::directory_iterator(shots)) {
            std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    // The orders queued in an earlier turn carried on, as the end-turn button offers first; then
    // the turn ends and the next one is awaited.
    static void playTurn()
    {
        brennix::gui::world::EndTurnButton& button = *hud().getEndTurnButton();
        button.refresh();
        if (button.getState() == brennix::gui::world::EndTurnButton::State::ExecuteQueuedOrders) {
            button.onMessage(ferun::gui::ComponentClickedMessage(button));
            ASSERT_TRUE(frameUntil([] { return !world().isBusy(); }, 60));
        }
        const std::uint32_t turn = world().getWorldParameters().getTurn();
        button.endTurn();
        ASSERT_TRUE(frameUntil([turn] {
            return world().getWorldParameters().getTurn() > turn && !world().getAI().isRunning() && player().canAct();
        }));
    }

    static inline std::unique_ptr<ferun::test::TempDirectory> opener;
    static inline std::unique_ptr<ferun::test::ScopedEnvironment> search;
    static inline std::unique_ptr<ferun::test::ScopedEnvironment> record;
    static inline std::shared_ptr<ferun::distribution::steam::ScriptedSDK> sdk;
    static inline std::unique_ptr<brennix::test::GUIGame> started;
};

TEST_F(PlayedGame, TheZubsShowTheirSkravaForecastAnAbilitysGrenadesSeeTheirNewsAndEarnTheirAchievements)
{
    // The start ends at the menu with the store's message, whose page opens on OK alone.
    ASSERT_TRUE(started->reachMenu(600));
    brennix::gui::StatusPanel& panel = *gui().getStatusPanel();
    ASSERT_TRUE(frameUntil([&] { return panel.isVisible(); }, 60));
    EXPECT_EQ(shownCaption(panel.getTitleLabel()), "Information");
    const std::filesystem::path opened = *opener / "record.txt";
    EXPECT_FALSE(std::filesystem::exists(opened));
    panel.onMessage(ferun::gui::ComponentClickedMessage(*panel.getOKButton()));
    ASSERT_TRUE(frameUntil([&] { return std::filesystem::exists(opened); }, 30));
    EXPECT_EQ(ferun::test::readFile(opened), std::string(brennix::gui::GUI::storePageAddress) + "\n");

    ASSERT_TRUE(started->startNewGame(brennix::test::GUIGame::Until::interactive));
    ASSERT_TRUE(frameUntil([] { return !world().getAI().isRunning() && player().canAct(); }));
    world().setUpdateBudget(std::chrono::hours(1));
    ASSERT_EQ(player().getFaction().getName(), "Zubs");
    sdk->clearCalls();

    // The top bar ends with the Skrava's level.
    hud().getTopBar()->refreshResources();
    EXPECT_NE(shownCaption(hud().getTopBar()->getResourcesLabel()).find("texture='Icons/Traits/Skrava'"), std::string::npos)
        << shownCaption(hud().getTopBar()->getResourcesLabel());
    shoot("1-skrava");

    // A warband with grenades to throw, beside a trooper of the enemy: the forecast of the throw
    // counts the grenades, not the warband's claws.
    bw::Unit* warband = nullptr;
    bw::Tile* beside = nullptr;
    for (bw::Unit* unit : player().getUnits()) {
        if (warband == nullptr && unit->getType().getName() == "Zubs/Warband") {
            for (bw::Tile* tile : unit->getTile().getNeighborsInRangeCached(1)) {
                if (beside == nullptr && tile->getUnit() == nullptr && tile->getCity() == nullptr && !tile->isBlocked(true)) {
                    warband = unit;
                    beside = tile;
                }
            }
        }
    }
    ASSERT_NE(warband, nullptr);
    bw::Player* enemy = nullptr;
    world().getPlayerManager().forEach([&](bw::Player& other) {
        if (&other != &player() && !other.isNeutral()) {
            enemy = &other;
        }
    });
    ASSERT_NE(enemy, nullptr);
    bw::Unit& trooper = *world().getUnitManager().add(
        std::make_unique<bw::Unit>(world().getUnitTypeManager().get("Alpha/Trooper"), *enemy, *beside, nullptr));
    world().getUnitManager().getListeners().send(bw::UnitAddedMessage(trooper, world()));
    bw::action::Action& grenades = brennix::test::grantAction(
        *warband,
        "<shockwave cooldown=\"3\"><beginTargets><target rangeMax=\"2\"><areas><area affects=\"Unit\" radius=\"0\">"
        "<modifiers><modifier><effects><weaponDamage weapon=\"FragGrenade\"/></effects></modifier></modifiers></area>"
        "</areas></target></beginTargets></shockwave>");
    brennix::gui::world::SelectionController& controller = gui().getWorldScreen()->getSelectionController();
    controller.selectUnit(*warband);
    brennix::gui::world::BattlePanel& forecast = *hud().getBattlePanel();
    forecast.refresh(warband, &warband->getTile(), &trooper, beside, &grenades, -1.0);
    ASSERT_TRUE(forecast.isVisible());
    const std::string weapons = shownCaption(forecast.getAttackerWeaponsLabel());
    EXPECT_NE(weapons.find("Frag Grenade"), std::string::npos) << weapons;
    EXPECT_EQ(weapons.find("Claws"), std::string::npos) << weapons;
    for (int step = 0; step < 20; ++step) {
        gui().update(1.0 / 30.0);
    }
    shoot("2-forecast");
    forecast.reset();
    controller.deselect();
    // The trooper was only a target: it leaves before it can take the city.
    world().getUnitManager().remove(trooper);
    gui().update(1.0 / 30.0);

    // The squatter walks off to found the second city of the Zubs.
    bw::Unit* squatter = nullptr;
    for (bw::Unit* unit : player().getUnits()) {
        if (unit->getType().getName() == "Zubs/Squatter") {
            squatter = unit;
        }
    }
    ASSERT_NE(squatter, nullptr);
    bw::action::Action* found = squatter->getActions().find("FoundCity");
    ASSERT_NE(found, nullptr);
    // The nearest site the squatter may take, among the lands a scout would have seen around it.
    for (bw::Tile* tile : squatter->getTile().getTilesInRange(6, 0)) {
        player().setExplored(*tile);
    }
    bw::Tile* site = nullptr;
    for (bw::Tile* tile : world().getTileManager().getAll()) {
        if (tile != nullptr && found->isValid(tile) && !tile->isBlocked(true) &&
            (site == nullptr || squatter->getTile().getDistance(*tile) < squatter->getTile().getDistance(*site))) {
            site = tile;
        }
    }
    ASSERT_NE(site, nullptr);
    if (site != squatter->findTile()) {
        squatter->enqueueOrder(bw::Order(*squatter->getActions().getMove(), site));
    }
    squatter->enqueueOrder(bw::Order(*found, site));
    const std::size_t cities = player().getCities().size();

    // Turns go by until the squatter has founded its city; each new turn's news are listed, and
    // a summary shows three seconds.
    for (int turn = 0; turn < 3 || (turn < 8 && player().getCities().size() == cities); ++turn) {
        playTurn();
    }
    EXPECT_GE(world().getWorldParameters().getTurn(), 4u);
    EXPECT_EQ(player().getCities().size(), cities + 1) << "the squatter found its site";
    brennix::gui::world::NotificationList& news = *hud().getNotificationList();
    if (news.getItemCount() == 0) {
        // A quiet turn: the city's growth is announced as the world announces it.
        bw::NotificationManager& notifications = world().getNotificationManager();
        bw::CityGrownNotification& grown = notifications.add(
            std::make_unique<bw::GenericNotification<bw::CityGrownNotification>>(*player().getCities().front(), "2 / 4"));
        notifications.getListeners().send(bw::NotificationOccuredMessage<bw::CityGrownNotification>(grown));
    }
    ASSERT_GT(news.getItemCount(), 0u);
    auto& item = dynamic_cast<brennix::gui::world::NotificationListItem&>(news.getItem(news.getItemCount() - 1));
    ASSERT_TRUE(frameUntil([&] { return item.isProgressive(); }, 10));
    EXPECT_TRUE(item.getLabel()->isVisible());
    shoot("3-news");
    ASSERT_TRUE(frameUntil([&] { return !item.getLabel()->isVisible(); }, 30));
    EXPECT_FALSE(item.getLabelTimer().isRunning());
    shoot("4-news-later");

    // What the game earned went to the platform.
    const std::vector<std::string> unlocked = sdk->getCalls("setAchievement ");
    for (const char* name : {"FoundCity", "FoundSecondCity"}) {
        EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), std::string("setAchievement ") + name), unlocked.end())
            << name;
        EXPECT_TRUE(sdk->isAchieved(name)) << name;
    }

    // The statistics of the turns played, drawn as lines.
    hud().getStatsPanel()->setVisible(true, true, false);
    for (int step = 0; step < 60; ++step) {
        gui().update(1.0 / 30.0);
    }
    shoot("5-statistics");
    hud().getStatsPanel()->setVisible(false, true, false);
}
