#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/Capture.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/Move.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <thread>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// A map of 8 x 6 tiles with a computer player of the Alpha faction whose group plays, a human of
// the Beta faction, and the wild creatures' player with stray vehicles to capture.
class OrderAgentTest : public testing::Test {
protected:
    OrderAgentTest() : world(TestMap::makeWorld(data)), map(getWorld(), 8, 6)
    {
        computer = &map.addPlayer("Alpha", true);
        computer->setTurnGroup(1);
        human = &map.addPlayer("Beta");
        neutral = &map.addPlayer("Neutral", true);
        neutral->setNeutral(true);
        neutral->setTurnGroup(1);
        map.finish();
        getWorld().setAIWorkers(2);
        getWorld().getWorldParameters().setTurn(2);
        getWorld().getPlayerManager().setCurrentTurnGroup(1);
    }

    World& getWorld() const { return world->get(); }
    Tile& tile(int column, int row) const { return map.tile(column, row); }

    Unit& add(const std::string& type, int column, int row, Player& owner) const
    {
        Unit& unit = map.addUnit(column, row, owner, type);
        unit.setTypeAndPlayer(getWorld().getUnitTypeManager().get(type), owner);
        unit.setActionPoints(1.0);
        unit.setMovement(unit.getMovementMax());
        return unit;
    }

    // A wild vehicle that any player may take.
    Unit& addStray(int column, int row) const
    {
        Unit& stray = add("Alpha/Transport", column, row, *neutral);
        map.addTrait(stray, "Capturable");
        return stray;
    }

    // Switches off the unit's abilities (a shockwave beside a stray scores as high as taking
    // it), so that only its plain actions compete.
    static void withoutAbilities(Unit& unit)
    {
        for (action::Action* action : unit.getActions().getActions()) {
            if (dynamic_cast<action::GenericUnitAbility*>(action) != nullptr) {
                action->setEnabled(false);
            }
        }
    }

    // Gathers the actions and has them offer their targets, as one worker would.
    static void offer(ai::OrderAgent& agent)
    {
        agent.gather();
        agent.process(0);
    }

    // Offers, scores on the calling thread and sorts, as one worker would.
    static void decide(ai::OrderAgent& agent)
    {
        offer(agent);
        agent.finish(0);
    }

    static std::set<const Actor*> actorsOf(const ai::OrderAgent& agent)
    {
        std::set<const Actor*> actors;
        for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
            actors.insert(&candidate.action->getActor());
        }
        return actors;
    }

    // The targets the action offers, in order.
    std::vector<const Tile*> offered(action::Action& action) const
    {
        ai::OrderAgent agent(getWorld().getAI());
        action.addOrders(agent);
        std::vector<const Tile*> targets;
        for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
            targets.push_back(candidate.target);
        }
        return targets;
    }

    // The actor's best candidate of the sorted list.
    static const ai::OrderAgent::Candidate* bestOf(const ai::OrderAgent& agent, const Actor& actor)
    {
        for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
            if (&candidate.action->getActor() == &actor) {
                return &candidate;
            }
        }
        return nullptr;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* computer = nullptr;
    Player* human = nullptr;
    Player* neutral = nullptr;
};

} // namespace

TEST_F(OrderAgentTest, OnlyTheLivingFreeUnitsOfComputerPlayersThatMayActOffer)
{
    Unit& trooper = add("Alpha/Trooper", 2, 2, *computer);
    addStray(2, 1);
    // Beside strays of their own, none of these may offer anything.
    Unit& theirs = add("Alpha/Trooper", 6, 2, *human);
    addStray(6, 1);
    Unit& dead = add("Alpha/Trooper", 2, 4, *computer);
    dead.setHitpoints(0.0, nullptr, false, true);
    addStray(1, 4);
    Unit& captive = add("Alpha/Trooper", 5, 4, *computer);
    map.addTrait(captive, "Capturable");
    addStray(5, 5);

    ai::OrderAgent agent(getWorld().getAI());
    decide(agent);
    ASSERT_FALSE(agent.getCandidates().empty());
    const std::set<const Actor*> actors = actorsOf(agent);
    EXPECT_EQ(actors.count(&trooper), 1u);
    for (const Actor* silent : {&theirs, &dead, &captive}) {
        EXPECT_EQ(actors.count(silent), 0u);
    }
    EXPECT_EQ(actors.count(human), 0u);
    const auto capture = std::find_if(agent.getCandidates().begin(), agent.getCandidates().end(),
                                      [](const ai::OrderAgent::Candidate& candidate) {
                                          return dynamic_cast<const action::Capture*>(candidate.action) != nullptr;
                                      });
    ASSERT_NE(capture, agent.getCandidates().end());
    EXPECT_EQ(capture->target, &tile(2, 1));
    EXPECT_GE(capture->score, 0.5 * 0.999);
    EXPECT_LT(capture->score, 0.5);
    EXPECT_TRUE(std::is_sorted(agent.getCandidates().begin(), agent.getCandidates().end(),
                               [](const auto& left, const auto& right) { return left.score > right.score; }));

    // The group of the human is not playing: even in a group of its own the computer may not act.
    getWorld().getPlayerManager().setCurrentTurnGroup(0);
    agent.reset();
    offer(agent);
    EXPECT_TRUE(agent.getCandidates().empty());
}

TEST_F(OrderAgentTest, TheBestCandidateReplacesTheQueueAndScoresRepeatWhateverTheWorker)
{
    Unit& trooper = add("Alpha/Trooper", 2, 2, *computer);
    addStray(2, 1);
    addStray(3, 2);
    // An idle unit with nothing worth doing keeps the order it has.
    Unit& idle = add("Alpha/Trooper", 6, 4, *computer);
    idle.enqueueOrder(Order(*idle.getActions().getMove(), &tile(6, 5)));
    trooper.enqueueOrder(Order(*trooper.getActions().getMove(), &tile(1, 4)));

    ai::OrderAgent agent(getWorld().getAI());
    decide(agent);
    const std::vector<ai::OrderAgent::Candidate> decided = agent.getCandidates();
    ASSERT_GT(decided.size(), 32u) << "enough candidates for blocks of a few chunks";

    // The same pass offered and scored on two workers at once gives the same scores in the same
    // order: actors offered one, two or five at a time, in whichever order the workers take
    // them, and candidates sorted in blocks of a few (one chunk scored at a time each) or of
    // more than one chunk, merged back.
    struct Split {
        std::size_t actors;
        std::size_t sorted;
    };
    for (const Split split : {Split{1, 3}, Split{2, 20}, Split{5, 3}, Split{5, 33}}) {
        SCOPED_TRACE(testing::Message() << split.actors << " actors at a time, blocks of " << split.sorted);
        ai::OrderAgent parallel(getWorld().getAI());
        parallel.setActorBlockSize(split.actors);
        parallel.setMinimumBlockSize(split.sorted);
        // A second pass of the same agent reuses what the first kept.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(testing::Message() << "pass " << pass);
            parallel.reset();
            parallel.gather();
            std::thread offering([&parallel] { parallel.process(1); });
            parallel.process(0);
            offering.join();
            std::thread scoring([&parallel] { parallel.finish(1); });
            parallel.finish(0);
            scoring.join();
            ASSERT_EQ(parallel.getCandidates().size(), decided.size());
            for (std::size_t index = 0; index < decided.size(); ++index) {
                EXPECT_EQ(parallel.getCandidates()[index].action, decided[index].action) << index;
                EXPECT_EQ(parallel.getCandidates()[index].target, decided[index].target) << index;
                EXPECT_EQ(parallel.getCandidates()[index].score, decided[index].score) << index;
            }
        }
    }

    agent.apply();
    ASSERT_NE(bestOf(agent, trooper), nullptr);
    const ai::OrderAgent::Candidate best = *bestOf(agent, trooper);
    ASSERT_GT(best.score, 0.0);
    ASSERT_EQ(trooper.getOrders().size(), 1u) << "one order a pass, the old queue cancelled";
    EXPECT_EQ(trooper.getOrders().front().action, best.action);
    EXPECT_EQ(trooper.getOrders().front().target, best.target);
    EXPECT_EQ(trooper.getAIOrderScore(), best.score);
    ASSERT_EQ(idle.getOrders().size(), 1u);
    EXPECT_EQ(idle.getOrders().front().target, &tile(6, 5));
}

TEST_F(OrderAgentTest, AnActorWaitsWhenItCannotPayForItsBestCandidate)
{
    // A muster the player cannot pay for outscores the capture it could afford.
    Unit& trooper = add("Alpha/Trooper", 2, 2, *computer);
    withoutAbilities(trooper);
    addStray(2, 1);
    const auto tree = brennix::test::parseXML(R"(<spawnUnits unit="Alpha/Trooper" countMax="3" requiredActionPoints="0">
        <modifiers><modifier><effects><oreCost base="100000"/></effects></modifier></modifiers></spawnUnits>)");
    const std::unique_ptr<action::Action> prototype = getWorld().getActionFactory().create(*tree.begin());
    action::Action& muster = brennix::test::adoptAction(trooper, *prototype);
    ASSERT_FALSE(muster.isAffordable());

    ai::OrderAgent agent(getWorld().getAI());
    decide(agent);
    const ai::OrderAgent::Candidate* best = bestOf(agent, trooper);
    ASSERT_NE(best, nullptr);
    ASSERT_EQ(best->action, &muster) << best->action->getName() << " " << best->score;
    agent.apply();
    EXPECT_TRUE(trooper.getOrders().empty()) << "the cheaper capture is not taken instead";
    EXPECT_EQ(trooper.getAIOrderScore(), best->score);

    agent.reset();
    EXPECT_TRUE(agent.getCandidates().empty());
}

TEST_F(OrderAgentTest, TheDriverRunsTheAgentAndItsUnitsAct)
{
    Unit& trooper = add("Alpha/Trooper", 2, 2, *computer);
    withoutAbilities(trooper);
    Unit& stray = addStray(2, 1);
    ai::AI& driver = getWorld().getAI();
    driver.update(0.016);
    ASSERT_TRUE(driver.isRunning());
    while (driver.isRunning()) {
        driver.update(0.016);
        std::this_thread::yield();
    }
    ASSERT_EQ(trooper.getOrders().size(), 1u) << "the pass gave the trooper an order";
    EXPECT_EQ(trooper.getOrders().front().target, &stray.getTile());
    const action::Action* given = trooper.getOrders().front().action;
    trooper.update(0.1);
    EXPECT_EQ(trooper.getCurrentOrder().action, given) << "the order begins";
}

TEST_F(OrderAgentTest, OnlyIdleBuildingGroupsOfferTheirWork)
{
    computer->getResources().setOre(500.0, false);
    computer->getResources().setInfluence(500.0, false);
    City& city = *getWorld().getCityManager().add(std::make_unique<City>(*computer, tile(3, 3)));
    city.found();
    ASSERT_GE(city.getBuildingGroups().size(), 1u);

    ai::OrderAgent agent(getWorld().getAI());
    offer(agent);
    BuildingGroup* busy = nullptr;
    for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
        if (auto* group = dynamic_cast<BuildingGroup*>(&candidate.action->getActor())) {
            if (candidate.action->isProduction() && candidate.action->isAffordable()) {
                busy = group;
                group->enqueueOrder(Order(*candidate.action, const_cast<Tile*>(candidate.target)));
                break;
            }
        }
    }
    ASSERT_NE(busy, nullptr) << "the city's groups offer their work";
    ASSERT_FALSE(busy->getOrders().empty());

    // A group with work queued finishes it before it is offered anything.
    agent.reset();
    offer(agent);
    EXPECT_EQ(actorsOf(agent).count(busy), 0u);
}

TEST_F(OrderAgentTest, AMoveOffersTheFreeLandOfThePlayersTilesOfInterest)
{
    Unit& trooper = add("Alpha/Trooper", 1, 1, *computer);
    add("Alpha/Trooper", 5, 3, *human);
    map.setLevel(3, 4, 1);
    computer->getStrategy().setInterestTiles({&tile(4, 1), &tile(5, 3), &tile(3, 4), &tile(6, 2)});
    auto& move = dynamic_cast<action::Move&>(*trooper.getActions().getMove());

    const auto targets = [&move, this] {
        ai::OrderAgent agent(getWorld().getAI());
        move.addOrders(agent);
        std::vector<const Tile*> offered;
        for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
            offered.push_back(candidate.target);
        }
        return offered;
    };
    EXPECT_EQ(targets(), (std::vector<const Tile*>{&tile(4, 1), &tile(6, 2)})) << "neither an occupied tile nor water";
    EXPECT_EQ(move.getScore(&trooper.getTile()), 5e-7);
    EXPECT_GT(move.getScore(&tile(4, 1)), 0.0);

    trooper.setMovement(0.4);
    EXPECT_TRUE(targets().empty()) << "movement that rounds to 0 goes nowhere";
}

TEST_F(OrderAgentTest, AMovesScoreWeighsExplorationDangerAndTheStrategysTiles)
{
    Unit& trooper = add("Alpha/Trooper", 1, 1, *computer);
    auto& move = dynamic_cast<action::Move&>(*trooper.getActions().getMove());
    ai::PlayerStrategy& strategy = computer->getStrategy();
    strategy.resizeTileData();
    Tile& target = tile(4, 2);
    ai::TileData& record = strategy.getTileData(target);
    ASSERT_EQ(move.getScore(&target), 5e-7) << "nothing there yet";

    // A player that knows its rival's headquarters explores a little, the less the more turns
    // of the way (three tiles a turn for a trooper).
    strategy.setMainEnemy(human);
    const double turns = std::ceil(static_cast<double>(trooper.getTile().getDistance(target)) / 3.0);
    ASSERT_EQ(turns, 1.0);
    const double explored = 0.005 * std::pow(0.8, turns);
    record.explorationValue = 1.0;
    EXPECT_DOUBLE_EQ(move.getScore(&target), explored);
    Tile& far = tile(7, 5);
    const double farTurns = std::ceil(static_cast<double>(trooper.getTile().getDistance(far)) / 3.0);
    ASSERT_GT(farTurns, turns);
    strategy.getTileData(far).explorationValue = 1.0;
    EXPECT_DOUBLE_EQ(move.getScore(&far), 0.005 * std::pow(0.8, farTurns)) << "more turns away";
    record.outpostValue = 1.0;
    EXPECT_DOUBLE_EQ(move.getScore(&target), 0.05 + explored) << "an outpost to take as well";
    trooper.setQuestPlayer(human);
    EXPECT_EQ(move.getScore(&target), 5e-7) << "a hunter neither explores nor takes outposts";
    trooper.setQuestPlayer(nullptr);
    record.outpostValue = 0.0;

    // Danger counts while the unit has no strength of its own there and the strategy no focus.
    record.safety = 0.5;
    EXPECT_DOUBLE_EQ(move.getScore(&target), explored * 0.5);
    record.ownStrengthNearby = 3.0;
    EXPECT_DOUBLE_EQ(move.getScore(&target), explored);
    record.ownStrengthNearby = 0.0;
    strategy.setFocusTile(&tile(4, 5));
    EXPECT_DOUBLE_EQ(move.getScore(&target), explored * 0.5) << "a front tile alone is no focus";
    strategy.setThreatened(true);
    EXPECT_DOUBLE_EQ(move.getScore(&target), explored * std::pow(0.95, 3.0)) << "all toward the focus, whatever the danger";
    strategy.setThreatened(false);
    strategy.setFocusTile(nullptr);
    record.safety = 1.0;

    record.markProximity = 0.75;
    EXPECT_DOUBLE_EQ(move.getScore(&target), explored * 0.75) << "away from the tiles the allies marked";
    record.markProximity = 1.0;

    // A city's headquarters is the player's home: units near it keep around it, but unseen land
    // draws them away.
    City& city = *getWorld().getCityManager().add(std::make_unique<City>(*computer, tile(6, 4)));
    city.found();
    ASSERT_TRUE(city.getHeadquartersUnit().isHeadquarters());
    strategy.updateFront();
    ASSERT_EQ(strategy.getHomeTile(), &tile(6, 4));
    const double fromHome = static_cast<double>(tile(6, 4).getDistance(target));
    EXPECT_DOUBLE_EQ(move.getScore(&target), explored);
    record.outpostValue = 1.0;
    EXPECT_DOUBLE_EQ(move.getScore(&target), 0.05 * std::pow(0.95, fromHome) + explored) << "the outpost weighs less far from home";
    record.outpostValue = 0.0;

    // Until it has found a rival's headquarters, the player seeks: unseen land weighs as much as
    // a wild creature to fight, and the more the further it lies from home.
    strategy.setMainEnemy(nullptr);
    EXPECT_DOUBLE_EQ(move.getScore(&target), 0.1 * std::pow(0.8, turns) * std::pow(1.08, fromHome));
    EXPECT_GT(move.getScore(&target), 20.0 * explored);
}

// Once the player knows its main enemy's headquarters (seen, or told by its city's border) and
// its army is clearly the stronger, a fighting unit is drawn toward that headquarters, the more
// the nearer; an unseen city, a stronger enemy army or a threatened home draws nobody.
TEST_F(OrderAgentTest, AStrongerArmyMarchesOnTheMainEnemysHeadquarters)
{
    Unit& trooper = add("Alpha/Trooper", 1, 1, *computer);
    const action::Action& move = *trooper.getActions().getMove();
    ai::PlayerStrategy& strategy = computer->getStrategy();
    strategy.resizeTileData();
    getWorld().getCityManager().add(std::make_unique<City>(*computer, tile(0, 4)))->found();
    City& rival = *getWorld().getCityManager().add(std::make_unique<City>(*human, tile(7, 1)));
    rival.found();
    Tile& nearer = tile(5, 2);
    Tile& further = tile(3, 2);
    const auto march = [this](const Tile& target) { return 0.3 * std::pow(0.95, static_cast<double>(tile(7, 1).getDistance(target))); };

    rival.acquireTile(tile(6, 1));
    computer->setExplored(tile(7, 1), false);
    computer->setExplored(tile(6, 1), false);
    strategy.updateMainEnemy();
    EXPECT_EQ(strategy.getMainEnemy(), nullptr) << "a city never seen, nor its border";
    EXPECT_EQ(move.getScore(&nearer), 5e-7);

    // One tile of its border tells where the city stands, its centre still unseen.
    computer->setExplored(tile(6, 1));
    strategy.updateMainEnemy();
    ASSERT_EQ(strategy.getMainEnemy(), human);
    ASSERT_EQ(strategy.getEnemyHeadquartersTile(), &tile(7, 1));
    EXPECT_DOUBLE_EQ(move.getScore(&nearer), march(nearer));

    computer->setExplored(tile(7, 1));
    strategy.updateMainEnemy();
    ASSERT_EQ(strategy.getMainEnemy(), human);
    ASSERT_EQ(strategy.getEnemyHeadquartersTile(), &tile(7, 1));
    EXPECT_DOUBLE_EQ(move.getScore(&further), march(further));
    EXPECT_GT(move.getScore(&nearer), move.getScore(&further));

    strategy.setThreatened(true);
    EXPECT_EQ(move.getScore(&nearer), 5e-7) << "home comes first";
    strategy.setThreatened(false);

    for (int column = 5; column <= 7; ++column) {
        add("Beta/Ravager", column, 5, *human);
    }
    strategy.updateMainEnemy();
    EXPECT_EQ(strategy.getMainEnemy(), human);
    EXPECT_EQ(strategy.getEnemyHeadquartersTile(), nullptr) << "the enemy's army is the stronger";
    EXPECT_EQ(move.getScore(&further), 5e-7);
}

// On its way, the army keeps to the city it marches on when a nearer one of the rival's comes to
// light, and turns to that one once the first is gone.
TEST_F(OrderAgentTest, AnArmyOnItsWayKeepsToTheCityItMarchesOn)
{
    add("Alpha/Trooper", 1, 1, *computer);
    ai::PlayerStrategy& strategy = computer->getStrategy();
    strategy.resizeTileData();
    getWorld().getCityManager().add(std::make_unique<City>(*computer, tile(0, 4)))->found();
    City& first = *getWorld().getCityManager().add(std::make_unique<City>(*human, tile(7, 1)));
    first.found();
    strategy.updateMainEnemy();
    ASSERT_EQ(strategy.getEnemyHeadquartersTile(), &tile(7, 1));

    getWorld().getCityManager().add(std::make_unique<City>(*human, tile(3, 4)))->found();
    ASSERT_LT(tile(3, 4).getDistance(tile(0, 4)), tile(7, 1).getDistance(tile(0, 4)));
    strategy.updateMainEnemy();
    EXPECT_EQ(strategy.getMainEnemy(), human);
    EXPECT_EQ(strategy.getEnemyHeadquartersTile(), &tile(7, 1)) << "the army keeps on its way";

    Unit& headquarters = first.getHeadquartersUnit();
    getWorld().getCityManager().take(first.getID()).reset();
    getWorld().getUnitManager().take(headquarters.getID()).reset();
    strategy.updateMainEnemy();
    EXPECT_EQ(strategy.getMainEnemy(), human);
    EXPECT_EQ(strategy.getEnemyHeadquartersTile(), &tile(3, 4)) << "the first city is gone";
}

TEST_F(OrderAgentTest, ASupportUnitKeepsNearTheHomeAndAlwaysWeighsTheDanger)
{
    Unit& medic = add("Alpha/Medic", 1, 1, *computer);
    const action::Action& move = *medic.getActions().getMove();
    ai::PlayerStrategy& strategy = computer->getStrategy();
    strategy.resizeTileData();
    Tile& target = tile(4, 2);
    EXPECT_EQ(move.getScore(&target), 5e-7) << "no home to keep to";

    City& city = *getWorld().getCityManager().add(std::make_unique<City>(*computer, tile(6, 4)));
    city.found();
    strategy.updateFront();
    ASSERT_EQ(strategy.getHomeTile(), &tile(6, 4));
    const auto nearHome = [this](const Tile& tile) {
        return 0.5 * std::pow(0.75, static_cast<double>(this->tile(6, 4).getDistance(tile)));
    };
    EXPECT_DOUBLE_EQ(move.getScore(&target), nearHome(target));
    EXPECT_DOUBLE_EQ(move.getScore(&tile(5, 4)), nearHome(tile(5, 4)));
    EXPECT_GT(move.getScore(&tile(5, 4)), move.getScore(&target)) << "the closer to home the better";

    // Strength of its own around the tile does not make a danger worth facing, as it does for a
    // trooper.
    ai::TileData& record = strategy.getTileData(target);
    record.safety = 0.5;
    record.ownStrengthNearby = 3.0;
    EXPECT_DOUBLE_EQ(move.getScore(&target), 0.5 * nearHome(target));
    Unit& trooper = add("Alpha/Trooper", 1, 2, *computer);
    withoutAbilities(trooper);
    const double trooperScore = trooper.getActions().getMove()->getScore(&target);
    record.safety = 1.0;
    EXPECT_EQ(trooper.getActions().getMove()->getScore(&target), trooperScore);
}

TEST_F(OrderAgentTest, NoTwoUnitsOfOnePassAreSentToTheSameTile)
{
    Unit& first = add("Alpha/Settler", 1, 1, *computer);
    Unit& second = add("Alpha/Settler", 1, 4, *computer);
    withoutAbilities(first);
    withoutAbilities(second);
    ai::PlayerStrategy& strategy = computer->getStrategy();
    strategy.resizeTileData();
    // One fine site, the best either settler can do.
    Tile& site = tile(5, 2);
    strategy.getTileData(site).citySiteScore = 1.0;
    strategy.setCitySites({&site});

    ai::OrderAgent agent(getWorld().getAI());
    decide(agent);
    std::set<const Actor*> offeredTheSite;
    for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
        if (candidate.target == &site && candidate.action->isMovementOrder() && candidate.score > 0.0) {
            offeredTheSite.insert(&candidate.action->getActor());
        }
    }
    ASSERT_EQ(offeredTheSite, (std::set<const Actor*>{&first, &second})) << "both may go there";
    agent.apply();

    std::vector<const Unit*> sent;
    for (const Unit* unit : {&first, &second}) {
        if (!unit->getOrders().empty() && unit->getOrders().front().target == &site) {
            sent.push_back(unit);
        }
    }
    ASSERT_EQ(sent.size(), 1u) << "the first sent claims the tile at once";
    EXPECT_EQ(strategy.getTileData(site).claimant, sent.front()->getID());
}

// A tile of interest another unit has claimed is still offered in its place (the places seed
// the draws) but is not scored: the apply step would pass it over whatever it scored. Once the
// claim is the unit's own, the tile is scored and chosen again.
TEST_F(OrderAgentTest, AMoveToATileAnotherUnitClaimedKeepsItsPlaceButIsNotScored)
{
    Unit& trooper = add("Alpha/Trooper", 1, 1, *computer);
    Unit& other = add("Alpha/Trooper", 1, 4, *computer);
    withoutAbilities(trooper);
    other.setMovement(0.0);
    ai::PlayerStrategy& strategy = computer->getStrategy();
    strategy.resizeTileData();
    strategy.setMainEnemy(human);
    Tile& best = tile(3, 1);
    Tile& next = tile(4, 3);
    strategy.getTileData(best).explorationValue = 1.0;
    strategy.getTileData(next).explorationValue = 0.5;
    strategy.setInterestTiles({&best, &next});
    auto& move = dynamic_cast<action::Move&>(*trooper.getActions().getMove());
    ASSERT_GT(move.getScore(&best), move.getScore(&next));

    const auto decideMoves = [&](std::vector<const Tile*>& targets, std::vector<double>& scores) {
        ai::OrderAgent agent(getWorld().getAI());
        decide(agent);
        targets.clear();
        scores.clear();
        for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
            if (candidate.action == &move) {
                targets.push_back(candidate.target);
                scores.push_back(candidate.score);
            }
        }
        agent.apply();
        return trooper.getOrders().empty() ? nullptr : trooper.getOrders().front().target;
    };
    std::vector<const Tile*> targets;
    std::vector<double> scores;
    strategy.getTileData(best).claimant = other.getID();
    EXPECT_EQ(decideMoves(targets, scores), &next);
    EXPECT_EQ(targets, (std::vector<const Tile*>{&next, &best})) << "the taken tile is offered, sorted behind";
    EXPECT_GT(scores.front(), 0.0);
    EXPECT_EQ(scores.back(), 0.0);

    strategy.getTileData(best).claimant = trooper.getID();
    EXPECT_EQ(decideMoves(targets, scores), &best);
    EXPECT_GT(scores.front(), scores.back());
    EXPECT_GT(scores.back(), 0.0);
}

TEST_F(OrderAgentTest, UnitsLeaveTheTilesOthersAreBoundForAndTheDamagedLookForRest)
{
    Unit& first = add("Alpha/Settler", 1, 1, *computer);
    Unit& second = add("Alpha/Settler", 1, 4, *computer);
    ai::PlayerStrategy& strategy = computer->getStrategy();
    strategy.resizeTileData();
    for (const Tile* site : {&tile(5, 2), &tile(6, 4)}) {
        computer->revealTile(*const_cast<Tile*>(site));
    }
    strategy.setCitySites({&tile(5, 2), &tile(6, 4)});
    first.enqueueOrder(Order(*first.getActions().getMove(), &tile(5, 2)));
    strategy.setTileData();
    EXPECT_EQ(strategy.getTileData(tile(5, 2)).claimant, first.getID());
    EXPECT_EQ(offered(*second.getActions().getMove()), std::vector<const Tile*>{&tile(6, 4)}) << "the first is bound there";
    EXPECT_EQ(offered(*first.getActions().getMove()), (std::vector<const Tile*>{&tile(5, 2), &tile(6, 4)}));
    strategy.setCitySites({});

    // A damaged unit looks for free resting places nobody else is bound for, unless it hunts or
    // the strategy has a focus.
    Unit& trooper = add("Alpha/Trooper", 3, 3, *computer);
    trooper.setHitpoints(trooper.getHitpointsMax() / 2.0);
    for (std::uint32_t row = 0; row < map.getHeight(); ++row) {
        for (std::uint32_t column = 0; column < map.getWidth(); ++column) {
            strategy.getTileData(tile(static_cast<int>(column), static_cast<int>(row))).stagingValue = 0.0;
        }
    }
    for (const Tile* rest : {&tile(2, 2), &tile(5, 2), &tile(4, 4)}) {
        strategy.getTileData(*rest).stagingValue = 1.0;
    }
    strategy.getTileData(tile(4, 4)).claimant = second.getID();
    action::Action& move = *trooper.getActions().getMove();
    EXPECT_EQ(offered(move), (std::vector<const Tile*>{&tile(2, 2)})) << "the settlers are bound or stand elsewhere";
    trooper.setQuestPlayer(human);
    EXPECT_TRUE(offered(move).empty());
    trooper.setQuestPlayer(nullptr);
    strategy.setThreatened(true);
    EXPECT_TRUE(offered(move).empty());
    strategy.setThreatened(false);
    // On a resting place it stays.
    strategy.getTileData(trooper.getTile()).stagingValue = 1.0;
    EXPECT_TRUE(offered(move).empty());
}

// A score's draws come from its item's seed whatever the thread and its engine, without
// touching the engine; outside a scoring they are the engine's own.
// The blocks of candidates come out as a stable sort by score puts them, best first and equal
// scores in their order, however many there are and however the scores share their bytes: ties
// among few values, all equal, spread over many magnitudes, or apart in the lowest bits only.
TEST_F(OrderAgentTest, SortingCandidatesBestFirstKeepsEqualScoresInTheirOrder)
{
    // Every candidate its own pair of action and tile, from real actions and tiles.
    std::vector<action::Action*> actions;
    for (int column = 0; column < 3; ++column) {
        for (action::Action* action : add("Alpha/Trooper", column, 1, *computer).getActions().getActions()) {
            actions.push_back(action);
        }
    }
    std::vector<const Tile*> tiles;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            tiles.push_back(&tile(column, row));
        }
    }
    ASSERT_GE(actions.size() * tiles.size(), 1200u);
    const struct {
        const char* name;
        std::size_t count;
        std::function<double(std::size_t)> score;
    } cases[] = {
        {"one", 1, [](std::size_t) { return 0.5; }},
        {"too few to count bytes", 63, [](std::size_t index) { return 1.0 + static_cast<double>(index % 5); }},
        {"all equal", 64, [](std::size_t) { return 5e-7; }},
        {"three values", 65, [](std::size_t index) { return 0.25 * static_cast<double>(1 + index % 3); }},
        {"many magnitudes, ties", 700, [](std::size_t index) { return std::ldexp(1.0 + 0.125 * static_cast<double>(index % 7), static_cast<int>(index % 40) - 30); }},
        {"apart in the lowest bits", 1000, [](std::size_t index) { return std::nextafter(0.75, 1.0) + static_cast<double>(index % 300) * 0x1p-52; }},
        {"most and least", 129, [](std::size_t index) { return index % 2 == 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::denorm_min(); }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::vector<ai::OrderAgent::Candidate> candidates;
        for (std::size_t index = 0; index < entry.count; ++index) {
            candidates.push_back({entry.score(index), actions[index % actions.size()], tiles[index / actions.size()]});
        }
        std::vector<ai::OrderAgent::Candidate> expected = candidates;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& left, const auto& right) { return left.score > right.score; });
        ai::OrderAgent::sortBestFirst(candidates.begin(), candidates.end());
        ASSERT_EQ(candidates.size(), expected.size());
        for (std::size_t index = 0; index < expected.size(); ++index) {
            EXPECT_EQ(candidates[index].score, expected[index].score) << index;
            EXPECT_EQ(candidates[index].action, expected[index].action) << index;
            EXPECT_EQ(candidates[index].target, expected[index].target) << index;
        }
    }
}

TEST(AgentScoringDraws, DrawsRepeatFromTheItemsSeedAndLeaveTheEngineAlone)
{
    const auto drawn = [](std::uint64_t itemSeed, std::uint32_t count) {
        std::vector<std::uint32_t> draws;
        ai::Agent::beginScoring(itemSeed);
        for (int draw = 0; draw < 2000; ++draw) {
            draws.push_back(ai::Agent::drawForScore(count));
        }
        ai::Agent::endScoring();
        return draws;
    };
    ferun::core::Random::seed(5);
    const std::vector<std::uint32_t> first = drawn(7, 10);
    std::vector<std::uint32_t> elsewhere;
    std::thread([&] {
        ferun::core::Random::seed(99);
        elsewhere = drawn(7, 10);
    }).join();
    EXPECT_EQ(elsewhere, first);
    EXPECT_NE(drawn(8, 10), first);
    // About 200 of each of the ten values (a standard deviation is about 13).
    std::array<int, 10> counts{};
    for (const std::uint32_t value : first) {
        ASSERT_LT(value, 10u);
        ++counts[value];
    }
    for (const int count : counts) {
        EXPECT_GT(count, 130);
        EXPECT_LT(count, 270);
    }
    for (const std::uint32_t value : drawn(3, 1)) {
        ASSERT_EQ(value, 0u);
    }
    for (const std::uint32_t value : drawn(3, 0xFFFFFFFFu)) {
        ASSERT_LT(value, 0xFFFFFFFFu);
    }

    // The scorings above left the engine where the seed put it; outside one, the engine draws.
    const std::uint32_t engineDraw = ferun::core::Random::getInt(0u, 9u);
    ferun::core::Random::seed(5);
    EXPECT_EQ(ai::Agent::drawForScore(10), engineDraw);
}
