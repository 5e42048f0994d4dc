#include "Brennix/GUI/UserStatsController.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Unit/ResourceBlocks.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/OrderMessage.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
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
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::UserStatsController;
using brennix::test::ScriptedPlatform;

using Unlocks = std::vector<std::string>;

using brennix::test::setPreviewOrder;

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

TEST_F(UserStatsControllerTest, EachOrderAndEntityMessageReachesItsAchievementOrStatistic)
{
    ScriptedPlatform platform;
    for (const char* stat : {"AuxiliariesConvertedByPlayer", "SupportSystemsInstalledByPlayer",
                             "DorvinaksReprogrammedByPlayer", "UnitsRepairedByTorvasPlayer"}) {
        platform.sdk->addStat(stat, 0);
    }
    UserStatsController controller(world(), &platform.distribution);
    // Off the world's lists: the orders set below announce themselves, and only the row's own
    // message may reach the controller.
    world().getWorldParameters().achievementsEnabled = false;
    controller.refreshRegistration();
    world().getWorldParameters().achievementsEnabled = true;
    ASSERT_FALSE(controller.isRegistered());

    bw::Player& human = world().getControlledPlayer();
    bw::Player& computer = *players()[1];
    ASSERT_FALSE(human.getCities().empty());
    bw::City& city = *human.getCities().front();
    ASSERT_FALSE(city.getBuildingGroups().empty());
    bw::BuildingGroup& group = *city.getBuildingGroups().front();
    bw::Unit& unit = *human.getUnits().front();
    bw::Unit* victim = nullptr;
    for (bw::Unit* candidate : computer.getUnits()) {
        if (!candidate->isHeadquarters()) {
            victim = candidate;
        }
    }
    ASSERT_NE(victim, nullptr);
    double& loyalty = bw::resource::get<bw::resource::Loyalty>(static_cast<bw::resource::Resources&>(city.getResources()));
    const double loyaltyBefore = loyalty;
    const double victimHitpoints = victim->getHitpoints();

    const auto executed = [&](const std::string& xml) {
        controller.onMessage(bw::BuildingGroupOrderExecutedMessage(group, bw::Order(brennix::test::grantAction(group, xml), nullptr), world()));
    };
    const auto playerEnded = [&](bw::Player& player, const std::string& xml) {
        setPreviewOrder(player, brennix::test::grantAction(player, xml), &unit.getTile());
        controller.onMessage(bw::PlayerOrderEndedMessage(player, world()));
    };
    const auto unitEnded = [&](const std::string& xml) {
        setPreviewOrder(unit, brennix::test::grantAction(unit, xml), &unit.getTile());
        controller.onMessage(bw::UnitOrderEndedMessage(unit, world()));
    };
    const auto unitBegun = [&](const std::string& xml, bw::Tile& target) {
        setPreviewOrder(unit, brennix::test::grantAction(unit, xml), &target);
        controller.onMessage(bw::UnitOrderBegunMessage(unit, world()));
    };
    const auto addTrait = [&](bw::Traitable& holder, const std::string& type) -> bw::Trait& {
        return holder.getTraits().add(
            std::make_unique<bw::Trait>(world(), world().getTraitTypeManager().get(type), nullptr));
    };
    // A hit or a kill by the human's first armed unit, the defender as the fight left it.
    bw::Unit* gunner = nullptr;
    for (bw::Unit* candidate : human.getUnits()) {
        if (gunner == nullptr && !candidate->getEnabledWeapons().empty()) {
            gunner = candidate;
        }
    }
    ASSERT_NE(gunner, nullptr);
    bw::Unit* raider = nullptr;
    for (bw::Unit* candidate : computer.getUnits()) {
        if (raider == nullptr && !candidate->getEnabledWeapons().empty()) {
            raider = candidate;
        }
    }
    ASSERT_NE(raider, nullptr);
    const auto hit = [&](bw::Unit& defender) {
        bw::GenericNotification<bw::UnitAttackedNotification> attacked(*gunner, gunner->getHitpoints(), defender,
                                                                       defender.getHitpoints());
        controller.onMessage(bw::NotificationOccuredMessage<bw::UnitAttackedNotification>(attacked));
    };
    const auto killed = [&](bw::Unit& victim) {
        bw::GenericNotification<bw::UnitKilledNotification> kill(*gunner, gunner->getHitpoints(), victim,
                                                                 victim.getHitpoints());
        controller.onMessage(bw::NotificationOccuredMessage<bw::UnitKilledNotification>(kill));
    };
    // The other computer player's headquarters (armour 6) takes two traits of 2 armour each.
    bw::Unit* fortress = nullptr;
    for (bw::Unit* candidate : players()[2]->getUnits()) {
        if (candidate->isHeadquarters()) {
            fortress = candidate;
        }
    }
    ASSERT_NE(fortress, nullptr);
    ASSERT_LT(fortress->getAttributeValue<bw::attribute::Armor>(0.0), 10.0);
    bw::Trait* fortification = nullptr;
    bw::Trait* crystalline = nullptr;
    bw::Trait* graviton = nullptr;
    // An enslaver of the neutral player on an empty tile; its enslavement is given to it here.
    bw::Tile* empty = nullptr;
    for (bw::Tile* tile : world().getTileManager().getEntities()) {
        if (empty == nullptr && tile->getUnit() == nullptr && tile->getCity() == nullptr) {
            empty = tile;
        }
    }
    ASSERT_NE(empty, nullptr);
    bw::Unit& enslaver = *world().getUnitManager().add(std::make_unique<bw::Unit>(
        world().getUnitTypeManager().get("Neutral/Enslaver"), world().getPlayerManager().getNeutral(), *empty, nullptr));
    bw::action::Action& enslavement = brennix::test::grantAction(enslaver, "<enslavement/>");
    ASSERT_EQ(enslaver.getActions().find("Enslavement"), &enslavement);
    struct Case {
        std::string name;
        std::function<void()> send;
        Unlocks unlocks;
        std::vector<std::string> stats;
    };
    const std::vector<Case> cases = {
        {"a rapid rise carried out", [&] { executed("<rapidRise/>"); }, {"UseRapidRise"}, {}},
        {"a unit reclaimed", [&] { executed("<reclaimUnit/>"); }, {"ReclaimUnit"}, {}},
        {"a city short of 25 loyalty",
         [&] {
             loyalty = 24.9;
             controller.onMessage(bw::CityUpdatedMessage(city, world()));
         },
         {}, {}},
        {"a city of 25 loyalty",
         [&] {
             loyalty = 25.0;
             controller.onMessage(bw::CityUpdatedMessage(city, world()));
         },
         {"DevelopCityLoyalty"}, {}},
        {"a tactic of another faction",
         [&] {
             setPreviewOrder(city, brennix::test::grantAction(city, "<tactic/>"), nullptr);
             controller.onMessage(bw::CityOrderBegunMessage(city, world()));
         },
         {}, {}},
        {"a tactic of the Brannockhelder",
         [&] {
             const bw::Faction* own = human.findFaction();
             human.setFaction(&world().getFactionManager().get("Brannockhelder"));
             controller.onMessage(bw::CityOrderBegunMessage(city, world()));
             human.setFaction(own);
         },
         {"StartBrannockhelderEdict"}, {}},
        {"wildlife converted", [&] { playerEnded(human, "<convertWildlife/>"); }, {},
         {"AuxiliariesConvertedByPlayer 1"}},
        {"an icon raised", [&] { playerEnded(human, "<iconOfFlame/>"); }, {"IconsOfEclipse"}, {}},
        {"a support system installed", [&] { playerEnded(human, "<installSupportSystem/>"); }, {},
         {"SupportSystemsInstalledByPlayer 1"}},
        {"another player's icon", [&] { playerEnded(computer, "<iconOfWrath/>"); }, {}, {}},
        // One gate more than the Oravi cities ever founded (none): not yet every city.
        {"a redoubt of any player, no Oravi city", [&] { playerEnded(computer, "<lumveyRedoubt/>"); }, {}, {}},
        {"a robot reprogrammed", [&] { unitEnded("<reprogramDorvinakRobot/>"); }, {},
         {"DorvinaksReprogrammedByPlayer 1"}},
        {"a coward executed", [&] { unitEnded("<summaryExecution/>"); }, {"ExecuteCoward"}, {}},
        {"a repair by either of the two abilities",
         [&] {
             unitEnded("<techAdept/>");
             unitEnded("<masterOfMachines/>");
         },
         {}, {"UnitsRepairedByTorvasPlayer 1", "UnitsRepairedByTorvasPlayer 2"}},
        // Each ability adds to the one count by itself, the count running on from the row above.
        {"a repair by a tech adept alone", [&] { unitEnded("<techAdept/>"); }, {}, {"UnitsRepairedByTorvasPlayer 3"}},
        {"a repair by a master of machines alone", [&] { unitEnded("<masterOfMachines/>"); }, {},
         {"UnitsRepairedByTorvasPlayer 4"}},
        {"a hit on armour of 10 without a graviton weapon",
         [&] {
             fortification = &addTrait(*fortress, "Fortification");
             crystalline = &addTrait(*fortress, "EclipseHalvorenites/CrystallineBody");
             ASSERT_EQ(fortress->getAttributeValue<bw::attribute::Armor>(0.0), 10.0);
             hit(*fortress);
         },
         {}, {}},
        {"a graviton weapon on armour of 10",
         [&] {
             graviton = &addTrait(*gunner->getEnabledWeapons().front(), "Graviton");
             hit(*fortress);
         },
         {"GravitonAttack"}, {}},
        {"a graviton weapon on armour of 8",
         [&] {
             fortress->getTraits().remove(*crystalline);
             hit(*fortress);
         },
         {}, {}},
        // The computer player's unit carries a graviton weapon too: its hit is no trigger of the human.
        {"a graviton hit by another player's unit on armour of 10",
         [&] {
             crystalline = &addTrait(*fortress, "EclipseHalvorenites/CrystallineBody");
             bw::Trait& own = addTrait(*raider->getEnabledWeapons().front(), "Graviton");
             bw::GenericNotification<bw::UnitAttackedNotification> attacked(*raider, raider->getHitpoints(), *fortress,
                                                                            fortress->getHitpoints());
             controller.onMessage(bw::NotificationOccuredMessage<bw::UnitAttackedNotification>(attacked));
             raider->getEnabledWeapons().front()->getTraits().remove(own);
             fortress->getTraits().remove(*fortification);
             fortress->getTraits().remove(*crystalline);
             gunner->getEnabledWeapons().front()->getTraits().remove(*graviton);
         },
         {}, {}},
        {"an enslaver that holds nobody killed", [&] { killed(enslaver); }, {}, {}},
        {"an enslaver that holds a unit killed",
         [&] {
             bw::Trait& bond = addTrait(*victim, "Enslaved");
             enslavement.addTrait(bond);
             killed(enslaver);
             enslavement.removeTrait(bond);
             victim->getTraits().remove(bond);
         },
         {"FreeEnslavedUnit"}, {}},
        {"an enslaved unit killed", [&] {
             bw::Trait& bond = addTrait(*victim, "Enslaved");
             killed(*victim);
             victim->getTraits().remove(bond);
         },
         {"KillEnslavedUnit"}, {}},
        {"a mind war on a living unit", [&] { unitBegun("<mindWar/>", victim->getTile()); }, {}, {}},
        {"a mind war on a dead unit",
         [&] {
             victim->setHitpoints(0.0);
             unitBegun("<mindWar/>", victim->getTile());
             victim->setHitpoints(victimHitpoints);
         },
         {"MindWar"}, {}},
        {"laurels where every ally is at full morale",
         [&] {
             unit.setMorale(unit.getMoraleMax(), nullptr);
             unitBegun("<laurelsOfCommand/>", unit.getTile());
         },
         {}, {}},
        // The acting unit is one of the allies it looks at.
        {"laurels on a shaken unit",
         [&] {
             unit.setMorale(unit.getMoraleMax() - 1.0, nullptr);
             unitBegun("<laurelsOfCommand/>", unit.getTile());
             unit.setMorale(unit.getMoraleMax(), nullptr);
         },
         {"LaurelsOfCommand"}, {}},
        {"a war shout with no enemy around", [&] { unitBegun("<warShout/>", unit.getTile()); }, {}, {}},
    };
    const auto calls = [&platform](const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& line : platform.sdk->getCalls(prefix)) {
            found.push_back(line.substr(prefix.size()));
        }
        return found;
    };
    for (const Case& c : cases) {
        c.send();
        EXPECT_EQ(calls("setAchievement "), c.unlocks) << c.name;
        EXPECT_EQ(calls("setStat "), c.stats) << c.name;
        platform.sdk->clearCalls();
    }
    loyalty = loyaltyBefore;
    world().getUnitManager().remove(enslaver);
    world().getUnitManager().update(0.0);
    world().getTraitManager().update(0.0);
    controller.refreshRegistration();
}
