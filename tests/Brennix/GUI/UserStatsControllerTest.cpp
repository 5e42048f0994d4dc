#include "Brennix/GUI/UserStatsController.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Notification/UnitAttackedNotification.h"
#include "Brennix/World/Notification/UnitKilledNotification.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Ferun/Core/Random.h"

#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/GUI/Support/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::UserStatsController;
using brennix::test::ScriptedPlatform;

using Unlocks = std::vector<std::string>;

} // namespace

// A created game of one human and two computer players, shared by the suite.
class UserStatsControllerTest : public testing::Test {
public:
    static void SetUpTestSuite()
    {
        game = std::make_unique<brennix::test::TestWorld>();
        bw::World& world = game->get();
        brennix::test::WholeGame::chooseTheGamesDefaults(world.getWorldParameters());
        world.getWorldParameters().seed = 11;
        world.getWorldParameters().getSizes().setActiveByID(0);
        for (const char* faction : {"Alpha", "Beta", "Beta"}) {
            bw::Player& player =
                *world.getPlayerManager().add(std::make_unique<bw::Player>(world, &world.getFactionManager().get(faction)));
            const bool human = std::string(faction) == "Alpha";
            player.setHuman(human);
            player.setComputer(!human);
        }
        ferun::core::Random::seed(11);
        world.create();
    }

    static void TearDownTestSuite() { game.reset(); }

    static bw::World& world() { return game->get(); }
    static std::vector<bw::Player*> players()
    {
        std::vector<bw::Player*> found;
        world().getPlayerManager().forEach([&found](bw::Player& player) {
            if (!player.isNeutral()) {
                found.push_back(&player);
            }
        });
        return found;
    }

    static inline std::unique_ptr<brennix::test::TestWorld> game;
};

TEST_F(UserStatsControllerTest, TheWorldsListsHearItOnlyWhileAchievementsAreOnAndBuildThreadMessagesWaitForTheMainThread)
{
    ScriptedPlatform platform;
    bw::parameter::WorldParameters& parameters = world().getWorldParameters();
    ASSERT_TRUE(world().isGameLoaded());
    UserStatsController controller(world(), &platform.distribution);
    EXPECT_TRUE(controller.isRegistered());

    parameters.achievementsEnabled = false;
    world().getListeners().send(bw::WorldParametersUpdatedMessage(world()));
    EXPECT_FALSE(controller.isRegistered());
    // A win now reaches no trigger.
    bw::GenericNotification<bw::PlayerWonEliminationNotification> win(world().getControlledPlayer());
    world().getNotificationManager().getListeners().send(
        bw::NotificationOccuredMessage<bw::PlayerWonEliminationNotification>(win));
    EXPECT_EQ(platform.takeUnlocks(), Unlocks{});

    // The scene's build re-sends the creation messages on its thread: nothing changes there.
    parameters.achievementsEnabled = true;
    std::thread build([&] {
        world().getListeners().send(bw::SendingCreationMessagesCompleteMessage(world()));
    });
    build.join();
    EXPECT_FALSE(controller.isRegistered());
    controller.afterSceneBuild();
    EXPECT_TRUE(controller.isRegistered());
    // Once only.
    controller.afterSceneBuild();
    world().getNotificationManager().getListeners().send(
        bw::NotificationOccuredMessage<bw::PlayerWonEliminationNotification>(win));
    // Against computer players of the game's middle difficulty.
    EXPECT_EQ(platform.takeUnlocks(), (Unlocks{"ThereIsNoWar", "WinMediumDifficulty"}));

    // Without a running platform every trigger is evaluated and nothing is sent.
    UserStatsController offline(world(), nullptr);
    offline.onVictory(win, true);
}

TEST_F(UserStatsControllerTest, AVictoryUnlocksEachAchievementOfItsKindOnce)
{
    ScriptedPlatform platform;
    UserStatsController controller(world(), &platform.distribution);
    bw::parameter::WorldParameters& parameters = world().getWorldParameters();
    const std::vector<bw::Player*> seats = players();
    ASSERT_EQ(seats.size(), 3u);
    bw::Player& human = *seats[0];
    ASSERT_EQ(&human, &world().getControlledPlayer());
    struct Case {
        std::string name;
        // Difficulty indexes of the human and the two computer players.
        std::uint32_t difficulties[3];
        bool multiplayer;
        // The second seat is a human too.
        bool twoHumans;
        // Whose win: 0 the controlled player, 1 a computer player.
        int winner;
        bool quest;
        Unlocks expected;
    };
    const std::vector<Case> cases = {
        // The data offer three difficulties: index 2 is the highest, the ladder's first step.
        {"the lowest computer difficulty climbs the ladder", {2, 2, 2}, false, false, 0, false,
         {"ThereIsNoWar", "WinMediumDifficulty"}},
        {"one easier computer player gives no step", {2, 1, 2}, false, false, 0, true, {"ThereIsNoWar"}},
        {"another player's win", {2, 2, 2}, false, false, 1, false, {}},
        {"a network game of two humans, lost", {2, 2, 2}, true, true, 1, false, {"FinishMultiplayerGameAgainstHuman"}},
        // The winner made no unit beyond its start: the hero's win.
        {"a network game of two humans, won: no ladder", {2, 2, 2}, true, true, 0, false,
         {"FinishMultiplayerGameAgainstHuman", "PvP", "WinHeroMultiplayer"}},
    };
    for (const Case& c : cases) {
        for (std::size_t seat = 0; seat < 3; ++seat) {
            seats[seat]->setDifficulty(c.difficulties[seat]);
        }
        parameters.multiplayer = c.multiplayer;
        seats[1]->setHuman(c.twoHumans);
        seats[1]->setComputer(!c.twoHumans);
        bw::GenericNotification<bw::PlayerWonEliminationNotification> win(*seats[static_cast<std::size_t>(c.winner)]);
        controller.onVictory(win, c.quest);
        EXPECT_EQ(platform.takeUnlocks(), c.expected) << c.name;
    }
    parameters.multiplayer = false;
    seats[1]->setHuman(false);
    seats[1]->setComputer(true);
    for (bw::Player* seat : seats) {
        seat->setDifficulty(2);
    }
}

TEST_F(UserStatsControllerTest, OnlyAHitThatKillsMembersCountsAndAHeadquartersKillDestroysACity)
{
    ScriptedPlatform platform;
    platform.sdk->addStat("UnitsKilledByPlayer", 0);
    UserStatsController controller(world(), &platform.distribution);
    bw::Player& human = world().getControlledPlayer();
    bw::Player& enemy = *players()[1];
    ASSERT_FALSE(human.getUnits().empty());
    bw::Unit& attacker = *human.getUnits().front();
    bw::Unit* headquarters = nullptr;
    for (bw::Unit* unit : enemy.getUnits()) {
        if (unit->isHeadquarters()) {
            headquarters = unit;
        }
    }
    ASSERT_NE(headquarters, nullptr);
    const double full = headquarters->getHitpoints();

    // A hit that leaves every member standing counts nothing.
    bw::GenericNotification<bw::UnitAttackedNotification> scratch(attacker, attacker.getHitpoints(), *headquarters, full + 0.001);
    controller.onMessage(bw::NotificationOccuredMessage<bw::UnitAttackedNotification>(scratch));
    EXPECT_TRUE(platform.sdk->getCalls("setStat").empty());
    EXPECT_EQ(platform.takeUnlocks(), Unlocks{});

    ASSERT_LE(enemy.getCities().size(), 1u);
    headquarters->setHitpoints(0.0, &attacker, false, true);
    bw::GenericNotification<bw::UnitKilledNotification> kill(attacker, attacker.getHitpoints(), *headquarters, full);
    controller.onMessage(bw::NotificationOccuredMessage<bw::UnitKilledNotification>(kill));
    EXPECT_EQ(platform.sdk->getCalls("setStat"), std::vector<std::string>{"setStat UnitsKilledByPlayer 1"});
    EXPECT_EQ(platform.takeUnlocks(), (Unlocks{"DestroyEnemyCity", "EliminateFaction"}));
}
