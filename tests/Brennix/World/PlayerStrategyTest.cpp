#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/UnitScoreMemo.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/AI/StrategyAgent.h"
#include "Brennix/World/AI/ThreatSources.h"
#include "Brennix/World/AI/TileRecordPass.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/AI/CityStrategy.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;
using Weights = ai::Strategy::Weights;

namespace {

class PlayerStrategyTest : public testing::Test {
protected:
    PlayerStrategyTest() : world(TestMap::makeWorld(data)), map(getWorld(), 14, 10)
    {
        computer = &map.addPlayer("Alpha", true);
        computer->setDifficulty(1);
        enemy = &map.addPlayer("Alpha", true);
        enemy->setTeam(2);
        map.finish();
        computer->getStrategy().resizeTileData();
    }

    World& getWorld() const { return world->get(); }
    ai::PlayerStrategy& strategy() const { return computer->getStrategy(); }
    const ai::TileData& record(int column, int row) const { return strategy().getTileData(map.tile(column, row)); }

    City& found(int column, int row, Player& owner) const
    {
        City& city = *getWorld().getCityManager().add(std::make_unique<City>(owner, map.tile(column, row)));
        city.found();
        return city;
    }

    Player& addNeutral() const
    {
        Player& neutral = map.addPlayer("Neutral", true);
        neutral.setNeutral(true);
        neutral.getStrategy().resizeTileData();
        return neutral;
    }

    Building& build(City& city, const std::string& type) const
    {
        Building& building = *getWorld().getBuildingManager().add(std::make_unique<Building>(
            getWorld().getBuildingTypeManager().get(type), city.getTile(), city, true));
        city.addBuilding(building);
        return building;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* computer = nullptr;
    Player* enemy = nullptr;
};

} // namespace

TEST_F(PlayerStrategyTest, ResourceWeightsFallWithIncomeAndStock)
{
    struct Case {
        double stock, income, pooling, production, weight;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {
             Case{0.0, 0.0, 1.0, 0.0, 1.0},     // nothing at all: wanted most
             Case{30.0, 6.0, 1.0, 0.0, 0.0},    // the target of 6 a turn and five turns of it stored
             Case{25.0, 5.0, 1.0, 10.0, 0.5},   // production raises the target above 6
             Case{0.0, -6.0, 1.0, 0.0, 1.0},    // a loss clamps to 1
             Case{100.0, 20.0, 1.0, 0.0, 0.0},  // a surplus clamps to 0
             Case{0.0, 0.0, 0.0, 5.0, 0.0},     // a resource that is not pooled weighs nothing
             Case{nan, 0.0, 1.0, 0.0, 0.0},     // neither does a stock that is no number
         }) {
        EXPECT_NEAR(ai::PlayerStrategy::getResourceWeight(c.stock, c.income, c.pooling, c.production), c.weight, 1e-12)
            << c.stock << " " << c.income << " " << c.pooling << " " << c.production;
    }
}

TEST_F(PlayerStrategyTest, APlayerWithoutCitiesOrBuildingsWantsCitiesAndEveryKindAlike)
{
    ai::PlayerStrategy& weights = strategy();
    for (std::size_t number = 1; number <= ai::Strategy::weightCount; ++number) {
        EXPECT_EQ(weights.getWeight(number), 0.5) << "a new strategy weighs everything 0.5: " << number;
    }
    EXPECT_THROW(weights.getWeight(0), ferun::core::Exception);
    EXPECT_THROW(weights.getWeight(26), ferun::core::Exception);

    map.addUnit(3, 3, *computer, "Alpha/Trooper");
    computer->getResources().setOre(45.0, false);
    weights.updateWeights();
    for (std::size_t number : {Weights::buildingSlots, Weights::construction, Weights::influenceRadius,
                               Weights::loyalty, Weights::populationLimit, Weights::biomass, Weights::requisitions}) {
        EXPECT_EQ(weights.getWeight(number), 0.0) << number;
    }
    EXPECT_EQ(weights.getCitiesWeight(), 0.75);
    EXPECT_EQ(weights.getColonizersWeight(), 0.75);
    EXPECT_EQ(weights.getColonizersProductionWeight(), 0.75);
    EXPECT_EQ(weights.getHeroesProductionWeight(), 0.5);
    for (std::size_t number : {Weights::aircraft, Weights::heroes, Weights::infantry, Weights::support,
                               Weights::vehicles, Weights::aircraftProduction, Weights::infantryProduction,
                               Weights::supportProduction, Weights::vehiclesProduction}) {
        EXPECT_EQ(weights.getWeight(number), 0.5) << number;
    }
    const Research& research = computer->getResearch();
    const bool lastTier = research.getUnlockedTier() >= static_cast<int>(research.getTiers().size()) - 1;
    EXPECT_EQ(weights.getResearchWeight(), lastTier ? 0.0 : 0.5);
    // Ore pooled 1.5 over a production of at least 6: a target of 9 a turn, five turns of it
    // 45. Nothing comes in, the stock is at target: 0.67 of the weight is left.
    EXPECT_NEAR(weights.getOreWeight(), 0.67, 1e-12);
    // Energy and food: nothing stored, nothing coming in.
    EXPECT_EQ(weights.getEnergyWeight(), 1.0);
    EXPECT_EQ(weights.getFoodWeight(), 1.0);
    // The trooper is the only type: wanted at 0.95.
    EXPECT_DOUBLE_EQ(weights.getUnitTypeFactor("Alpha/Trooper"), 0.95);

    // A faction without ore does not weigh it.
    Player& growers = map.addPlayer("Growers", true);
    growers.getStrategy().updateWeights();
    EXPECT_EQ(growers.getStrategy().getOreWeight(), 0.0);
    EXPECT_GT(growers.getStrategy().getBiomassWeight(), 0.0);
}

TEST_F(PlayerStrategyTest, CitiesAnswerTheirOwnWeightsAndSwitchOffWhatThePlayerCannotAfford)
{
    City& city = found(4, 4, *computer);
    Building& farm = build(city, "Alpha/Farm");
    const std::array<Building*, 3> chapels{&build(city, "Alpha/Chapel"), &build(city, "Alpha/Chapel"),
                                           &build(city, "Alpha/Chapel")};
    // Four people eat more food than the city grows without its farm.
    city.getResources().setPopulation(4);
    computer->getResources().compute();
    ai::CityStrategy& cityWeights = city.getStrategy();

    // No energy stored and more upkeep than income: the chapels, which make nothing the player
    // lacks, go off until the energy suffices. The farm eats energy too but stays on, as the
    // people would go hungry without it; the headquarters may not be switched off.
    computer->getStrategy().update();
    for (const Building* chapel : chapels) {
        EXPECT_FALSE(chapel->isEnabled());
    }
    EXPECT_TRUE(farm.isEnabled());
    EXPECT_TRUE(city.getHeadquartersBuilding().isEnabled());
    // With energy in store they come back on (the income now counts them off).
    computer->getResources().compute();
    computer->getResources().setEnergy(10.0, false);
    computer->getStrategy().update();
    for (const Building* chapel : chapels) {
        EXPECT_TRUE(chapel->isEnabled());
    }
    EXPECT_TRUE(farm.isEnabled());

    const double slots = 0.75 - 0.25 * std::min(city.getBuildingSlotsRemaining(), 3u);
    EXPECT_EQ(cityWeights.getBuildingSlotsWeight(), slots);
    EXPECT_EQ(cityWeights.getConstructionWeight(), 0.0);
    // A city's five are its own; the player's weights of those are the largest over its cities.
    for (std::size_t number : {ai::CityStrategy::tileAcquisitionNumber, ai::CityStrategy::influenceRadiusNumber,
                               ai::CityStrategy::loyaltyNumber, ai::CityStrategy::populationLimitNumber}) {
        EXPECT_GE(strategy().getWeight(number), cityWeights.getWeight(number)) << number;
    }
    EXPECT_EQ(strategy().getBuildingSlotsWeight(), slots);
    // Every other weight is the player's.
    strategy().setWeight(Weights::energy, 0.3);
    EXPECT_EQ(cityWeights.getEnergyWeight(), 0.3);
    EXPECT_EQ(&cityWeights.getPlayer(), computer);

    // The city's tiles: its one tile has slots left and no fungus.
    EXPECT_EQ(cityWeights.getPlantableTiles(), std::vector<Tile*>{&city.getTile()});
    EXPECT_EQ(cityWeights.getFreeSlotTiles().size(), city.getBuildingSlotsRemaining() > 0 ? 1u : 0u);
}

TEST_F(PlayerStrategyTest, TileRecordsRememberEnemiesOutOfSightAndWeighTheFront)
{
    Unit& own = map.addUnit(3, 4, *computer, "Alpha/Trooper");
    Unit& foe = map.addUnit(6, 4, *enemy, "Alpha/Trooper");
    const double strength = foe.getCurrentValueWithCargo();
    ASSERT_GT(strength, 0.0);
    strategy().update();

    EXPECT_EQ(record(6, 4).enemyStrength, strength);
    EXPECT_EQ(record(3, 4).ownStrength, own.getCurrentValueWithCargo());
    // The enemy three tiles away counts near the own unit; twelve away it does not.
    EXPECT_EQ(record(3, 4).enemyStrengthNearby, strength);
    EXPECT_EQ(record(12, 4).enemyStrengthNearby, 0.0);
    EXPECT_DOUBLE_EQ(strategy().getStrengthRatio(map.tile(3, 4)), own.getCurrentValueWithCargo() /
                                                                        (own.getCurrentValueWithCargo() + strength));
    EXPECT_EQ(strategy().getStrengthRatio(map.tile(12, 8)), 0.5);
    EXPECT_EQ(strategy().getMoveStrengthRatio(map.tile(3, 4), map.tile(12, 8)),
              own.getCurrentValueWithCargo() / own.getCurrentValueWithCargo());
    // Where the enemy outnumbers the own units nothing is a place to gather; far from both it is.
    EXPECT_EQ(record(8, 4).stagingValue, 0.0);
    EXPECT_GT(record(12, 8).stagingValue, 0.0);
    EXPECT_TRUE(record(6, 4).needsAttention);
    EXPECT_EQ(record(6, 4).targetable, 1.0);
    EXPECT_EQ(strategy().getFrontTile(), &map.tile(3, 4));
    EXPECT_EQ(strategy().getFocusTile(), strategy().getFrontTile());
    EXPECT_EQ(strategy().getTileValue(map.tile(6, 4).getID(), 4), strength);
    EXPECT_EQ(strategy().getTileValue(100000, 4), 0.0);
    const std::vector<Tile*>& interest = strategy().getInterestTiles();
    EXPECT_NE(std::find(interest.begin(), interest.end(), &map.tile(6, 4)), interest.end());

    // The enemy leaves while its tile is out of sight: it still counts where it was seen.
    computer->setVisible(map.tile(6, 4), false);
    map.tile(6, 4).setUnit(nullptr);
    foe.setTile(&map.tile(10, 8));
    map.tile(10, 8).setUnit(&foe);
    strategy().update();
    EXPECT_EQ(record(6, 4).enemyStrength, strength);
    EXPECT_EQ(record(10, 8).enemyStrength, strength);
    // Seen again, the tile is empty.
    computer->setVisible(map.tile(6, 4), true);
    strategy().update();
    EXPECT_EQ(record(6, 4).enemyStrength, 0.0);

    // Without a main enemy every enemy is a full target, the neutral player's units half one,
    // and a unit bound to a quest's player hardly wants anyone else.
    Player& neutral = addNeutral();
    EXPECT_EQ(strategy().getTargetWeight(own, foe), 1.0);
    EXPECT_EQ(strategy().getTargetWeight(own, map.addUnit(1, 1, neutral, "Alpha/Trooper")), 0.5);
    own.setQuestPlayer(&neutral);
    EXPECT_EQ(strategy().getTargetWeight(own, foe), 0.1);
}

TEST_F(PlayerStrategyTest, ExplorationIsWorthUpToHalfAroundAndAllOnAFeatureToExplore)
{
    map.addFeature(2, 2, "Ruin");
    map.addFeature(10, 2, "WireWeed");
    // Everything within 2 of (6, 6) unexplored: 18 tiles of 1/36.
    for (const Tile* near : map.tile(6, 6).getNeighborsInRangeCached(2)) {
        computer->setExplored(*near, false);
        computer->setVisible(*near, false);
    }
    strategy().update();
    EXPECT_EQ(record(2, 2).explorationValue, 1.0);
    EXPECT_EQ(record(10, 2).explorationValue, 0.0);
    EXPECT_DOUBLE_EQ(record(6, 6).explorationValue, 0.5);
    EXPECT_TRUE(record(6, 6).needsAttention);
    EXPECT_EQ(record(12, 8).explorationValue, 0.0);
    EXPECT_FALSE(record(12, 8).needsAttention);
    // No marks: every tile is as close to them as can be.
    EXPECT_EQ(record(12, 8).markProximity, 1.0);
    computer->toggleMarkedTile(map.tile(12, 6));
    strategy().update();
    EXPECT_DOUBLE_EQ(record(12, 8).markProximity, 0.75 * 0.75);
    EXPECT_EQ(record(12, 6).markProximity, 1.0);
}

TEST_F(PlayerStrategyTest, HeadquartersSetHomeThreatAndTheMainEnemy)
{
    City& home = found(3, 3, *computer);
    found(11, 7, *enemy);
    Player& far = map.addPlayer("Alpha", true);
    far.setTeam(3);
    found(12, 1, far);
    strategy().update();
    EXPECT_EQ(strategy().getHomeTile(), &home.getTile());
    EXPECT_EQ(strategy().getFrontTile(), &home.getTile());
    EXPECT_FALSE(strategy().isThreatened());
    // Of the two enemies, the one whose headquarters is nearest a city of the player.
    const int toEnemy = static_cast<int>(home.getTile().getDistance(map.tile(11, 7)));
    const int toFar = static_cast<int>(home.getTile().getDistance(map.tile(12, 1)));
    EXPECT_EQ(strategy().getMainEnemy(), toEnemy < toFar ? enemy : &far);

    Unit& headquarters = home.getHeadquartersUnit();
    headquarters.setHitpoints(headquarters.getHitpointsMax() - 1.0);
    strategy().update();
    EXPECT_TRUE(strategy().isThreatened());

    // The neutral player keeps no front, home, enemy or threat.
    Player& neutral = addNeutral();
    map.addUnit(8, 8, neutral, "Alpha/Trooper");
    neutral.getStrategy().update();
    EXPECT_EQ(neutral.getStrategy().getFrontTile(), nullptr);
    EXPECT_EQ(neutral.getStrategy().getHomeTile(), nullptr);
    EXPECT_EQ(neutral.getStrategy().getMainEnemy(), nullptr);
}

// The ring the marching units are sent to has room for the army: out to 5 while its tiles beyond
// 2 (72) are at least twice the army's units, wider for a larger army, out to 8 at most. The
// headquarters are no part of the army.
TEST_F(PlayerStrategyTest, TheMarchRingWidensWithTheArmy)
{
    found(1, 1, *computer);
    found(12, 8, *enemy);
    const struct {
        int army;
        std::uint32_t range;
    } cases[] = {{1, 5}, {36, 5}, {37, 6}, {54, 6}, {55, 7}, {75, 7}, {76, 8}, {100, 8}};
    int placed = 0;
    for (const auto& each : cases) {
        for (; placed < each.army; ++placed) {
            // Row after row from the third, passing over the rival's city.
            const int index = placed < 96 ? placed : placed + 1;
            map.addUnit(index % 14, 2 + index / 14, *computer, "Alpha/Trooper");
        }
        strategy().updateMainEnemy();
        ASSERT_EQ(strategy().getMainEnemy(), enemy);
        ASSERT_NE(strategy().getEnemyHeadquartersTile(), nullptr);
        EXPECT_EQ(strategy().getMarchRange(), each.range) << each.army << " units";
    }
}

TEST_F(PlayerStrategyTest, ThePassUpdatesTheComputerPlayersStrategiesOnly)
{
    Player& human = map.addPlayer("Alpha");
    human.getStrategy().resizeTileData();
    map.addUnit(3, 3, *computer, "Alpha/Trooper");
    getWorld().setAIWorkers(2);
    computer->setTurnGroup(1);
    enemy->setTurnGroup(1);
    getWorld().getPlayerManager().setCurrentTurnGroup(1);
    ai::AI& driver = getWorld().getAI();
    driver.update(0.016);
    ASSERT_TRUE(driver.isRunning());
    while (driver.isRunning()) {
        driver.update(0.016);
        std::this_thread::yield();
    }
    EXPECT_EQ(strategy().getCitiesWeight(), 0.75);
    EXPECT_EQ(strategy().getFrontTile(), &map.tile(3, 3));
    EXPECT_EQ(human.getStrategy().getCitiesWeight(), 0.5);
    EXPECT_EQ(human.getStrategy().getFrontTile(), nullptr);
}

TEST_F(PlayerStrategyTest, RecordsSharedAmongWorkersInRangesMatchOnePlayersWholeUpdate)
{
    // Enemies seen and out of sight, own units, a city, a marked tile and unexplored land, so
    // that the records read their surroundings and every kind of entry is set.
    found(4, 4, *computer);
    found(12, 8, *enemy);
    map.addUnit(3, 4, *computer, "Alpha/Trooper");
    map.addUnit(8, 5, *computer, "Alpha/Trooper");
    map.addUnit(6, 4, *enemy, "Alpha/Trooper");
    map.addUnit(11, 7, *enemy, "Alpha/Trooper");
    map.addFeature(2, 2, "Ruin");
    computer->setVisible(map.tile(11, 7), false);
    computer->toggleMarkedTile(map.tile(12, 6));
    for (const Tile* near : map.tile(10, 2).getNeighborsInRangeCached(1)) {
        computer->setExplored(*near, false);
        computer->setVisible(*near, false);
    }
    const auto entries = [](const ai::TileData& record) {
        return std::make_tuple(record.targetable, record.safety, record.outpostValue, record.citySiteScore,
                               record.enemyStrength, record.enemyStrengthNearby, record.explorationValue,
                               record.stagingValue, record.markProximity, record.needsAttention, record.ownStrength,
                               record.ownStrengthNearby, record.synapseLinked, record.claimant);
    };
    const auto snapshot = [&] {
        std::vector<decltype(entries(std::declval<const ai::TileData&>()))> records;
        getWorld().getTileManager().forEach([&](const Tile& tile) { records.push_back(entries(strategy().getTileData(tile))); });
        return records;
    };
    // Everything the update sets, forgotten, so that the shared update must set it again.
    const auto startOver = [&] {
        strategy().resizeTileData(0);
        strategy().resizeTileData();
        strategy().setFrontTile(nullptr);
        strategy().setMainEnemy(nullptr);
        strategy().setCitySites({});
        strategy().setInterestTiles({});
    };
    startOver();
    strategy().update();
    const auto whole = snapshot();
    const Tile* front = strategy().getFrontTile();
    const std::vector<Tile*> interest = strategy().getInterestTiles();
    const std::vector<Tile*> sites = strategy().getCitySites();
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(strategy().getMainEnemy(), enemy);
    ASSERT_FALSE(interest.empty());

    computer->setTurnGroup(1);
    enemy->setTurnGroup(1);
    getWorld().getPlayerManager().setCurrentTurnGroup(1);
    // One tile a range, a few, and the whole map in one; the ranges cut into a lane per worker of
    // a driver of two, or of five of which only some come, so that those take the records and the
    // surroundings of the lanes of the missing as well: workers 0 and 1, the last two, or the last
    // one alone. The first named runs on this thread, which gathered and so must finish.
    struct Split {
        std::size_t workers;
        std::size_t rangeSize;
        std::vector<unsigned> coming;
    };
    const std::vector<Split> splits = {
        {2, 1, {0, 1}}, {2, 7, {0, 1}}, {2, 100000, {0, 1}}, {5, 1, {0, 1}}, {5, 7, {0, 1}}, {5, 3, {4, 3}}, {5, 2, {3}},
    };
    for (const Split& split : splits) {
        SCOPED_TRACE("workers " + std::to_string(split.workers) + ", tiles per range " + std::to_string(split.rangeSize) +
                     ", first coming " + std::to_string(split.coming.front()) + " of " + std::to_string(split.coming.size()));
        getWorld().setAIWorkers(split.workers);
        startOver();
        ai::StrategyAgent agent(getWorld().getAI());
        agent.setRangeSize(split.rangeSize);
        agent.gather();
        for (const auto stage : {&ai::StrategyAgent::process, &ai::StrategyAgent::finish}) {
            std::vector<std::thread> others;
            for (std::size_t index = 1; index < split.coming.size(); ++index) {
                others.emplace_back([&agent, stage, thread = split.coming[index]] { (agent.*stage)(thread); });
            }
            (agent.*stage)(split.coming.front());
            for (std::thread& other : others) {
                other.join();
            }
        }
        EXPECT_EQ(snapshot(), whole);
        EXPECT_EQ(strategy().getFrontTile(), front);
        EXPECT_EQ(strategy().getMainEnemy(), enemy);
        EXPECT_EQ(strategy().getInterestTiles(), interest);
        EXPECT_EQ(strategy().getCitySites(), sites);
        agent.reset();
    }
}

TEST_F(PlayerStrategyTest, TheSurroundingsAddUpEveryStrengthAndThreatWithinReachUpToTheMapsEdge)
{
    // Units in the open, beside the map's edge and on it, one enemy out of sight, and tiles far
    // from all of them: the sums and threats must be what walking every tile around gives.
    found(4, 4, *computer);
    map.addUnit(3, 4, *computer, "Alpha/Trooper");
    map.addUnit(12, 8, *computer, "Alpha/Trooper");
    map.addUnit(1, 1, *enemy, "Alpha/Trooper");
    map.addUnit(0, 5, *enemy, "Alpha/Trooper");
    map.addUnit(6, 5, *enemy, "Alpha/Trooper");
    map.addUnit(11, 8, *enemy, "Alpha/Trooper");
    // A little land unexplored, beside the edge and in the open.
    for (const Tile* near : map.tile(10, 2).getNeighborsInRangeCached(1)) {
        computer->setExplored(*near, false);
    }
    computer->setExplored(map.tile(0, 8), false);
    computer->setExplored(map.tile(1, 8), false);
    strategy().update();
    // Out of sight, the enemy last seen stays in the records of the next update.
    computer->setVisible(map.tile(6, 5), false);
    getWorld().getUnitManager().forEach([&](Unit& unit) {
        if (unit.findTile() == &map.tile(6, 5)) {
            unit.setHitpoints(0.0, nullptr, false, true);
        }
    });
    strategy().update();

    std::size_t quiet = 0;
    std::size_t unexploredNear = 0;
    getWorld().getTileManager().forEach([&](const Tile& tile) {
        if (!computer->hasExplored(tile)) {
            return;
        }
        SCOPED_TRACE(tile.getCoordinatesText());
        const ai::TileData& data = strategy().getTileData(tile);
        double enemyNearby = data.enemyStrength;
        double ownNearby = data.ownStrength;
        for (const Tile* near : tile.getNeighborsInRangeCached(4)) {
            if (computer->hasExplored(*near)) {
                enemyNearby += strategy().getTileData(*near).enemyStrength;
                ownNearby += strategy().getTileData(*near).ownStrength;
            }
        }
        EXPECT_EQ(data.enemyStrengthNearby, enemyNearby);
        EXPECT_EQ(data.ownStrengthNearby, ownNearby);
        const double threat = strategy().getThreat(tile);
        EXPECT_EQ(data.safety, enemyNearby > 0.0 ? 1.0 / (1.0 + threat) : 1.0);
        if (threat > 0.0) {
            EXPECT_EQ(data.stagingValue, 0.0);
        }
        quiet += enemyNearby == 0.0 && ownNearby == 0.0 ? 1 : 0;
        if (!(tile.isExplorable() && tile.getLevel() >= 2) && tile.getFeatures().empty()) {
            double exploration = 0.0;
            for (const Tile* near : tile.getNeighborsInRangeCached(2)) {
                exploration += near->getLevel() >= 2 && !computer->hasExplored(*near) ? 1.0 / 36.0 : 0.0;
            }
            EXPECT_EQ(data.explorationValue, exploration);
            unexploredNear += exploration > 0.0 ? 1 : 0;
        }
    });
    EXPECT_GT(quiet, 0u);
    EXPECT_GT(unexploredNear, 0u);

    // The pass walks around a tile wherever the walk could find something: an enemy unit within
    // the threat's reach, a strength or land unexplored within the surroundings' (on the edge as
    // well, where the tiles around are not in each other's ranges), and each walk not everywhere.
    ai::TileRecordPass pass(strategy());
    const std::size_t count = pass.begin();
    std::vector<double> yields;
    pass.setRecords(0, count, yields);
    std::size_t edgesNearEnemies = 0;
    std::array<std::size_t, 3> skipped{};
    getWorld().getTileManager().forEach([&](const Tile& tile) {
        if (!computer->hasExplored(tile)) {
            return;
        }
        SCOPED_TRACE(tile.getCoordinatesText());
        const auto any = [&tile](std::uint32_t reach, const auto& finds) {
            const auto& around = tile.getNeighborsInRangeCached(reach);
            return std::any_of(around.begin(), around.end(), [&finds](const Tile* near) { return finds(*near); });
        };
        const bool enemyNear = any(ai::PlayerStrategy::threatReach, [&](const Tile& near) {
            return near.getUnit() != nullptr && near.getUnit()->getPlayer().isEnemy(*computer);
        });
        const auto strong = [&](const Tile& near) {
            return computer->hasExplored(near) && (strategy().getTileData(near).enemyStrength != 0.0 ||
                                                   strategy().getTileData(near).ownStrength != 0.0);
        };
        const bool strengthNear = strong(tile) || any(4, strong);
        const bool landUnexplored =
            any(2, [&](const Tile& near) { return near.getLevel() >= 2 && !computer->hasExplored(near); });
        if (enemyNear) {
            EXPECT_TRUE(pass.isThreatened(tile));
            edgesNearEnemies += tile.isOnMapEdge() ? 1 : 0;
        }
        if (strengthNear) {
            EXPECT_TRUE(pass.hasStrengthNear(tile));
        }
        if (landUnexplored) {
            EXPECT_TRUE(pass.hasUnexploredNear(tile));
        }
        skipped[0] += pass.isThreatened(tile) ? 0 : 1;
        skipped[1] += pass.hasStrengthNear(tile) ? 0 : 1;
        skipped[2] += pass.hasUnexploredNear(tile) ? 0 : 1;
    });
    EXPECT_GT(edgesNearEnemies, 0u);
    for (const std::size_t walksSkipped : skipped) {
        EXPECT_GT(walksSkipped, 0u);
    }
    EXPECT_GT(record(6, 5).enemyStrength, 0.0) << "the enemy out of sight is remembered";
}

// Whether a tile needs attention and what exploring around it is worth are read off the map's
// tables of levels and units beside each tile where it keeps them: after each change of a table
// of them (strays to capture beside tiles in the open and on the edge, one of the player's own
// units beside tiles, land lowered and land left unexplored in the open and at a corner, the
// strays moving on and land explored again), every record must be what walking the tiles
// beside and around gives.
TEST_F(PlayerStrategyTest, AttentionAndExplorationAreWhatWalkingTheTilesBesideAndAroundGives)
{
    Player& neutral = addNeutral();
    Unit& stray = map.addUnit(6, 5, neutral, "Alpha/Transport", {"Capturable"});
    Unit& edgeStray = map.addUnit(0, 3, neutral, "Alpha/Transport", {"Capturable"});
    map.addUnit(10, 7, *computer, "Alpha/Trooper");
    const auto move = [this](Unit& unit, int column, int row) {
        unit.findTile()->setUnit(nullptr);
        unit.setTile(&map.tile(column, row));
        map.tile(column, row).setUnit(&unit);
    };
    const auto explore = [this](int column, int row, int reach, bool explored) {
        computer->setExplored(map.tile(column, row), explored);
        for (const Tile* near : map.tile(column, row).getNeighborsInRangeCached(static_cast<std::uint32_t>(reach))) {
            computer->setExplored(*near, explored);
        }
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"strays in the open and on the edge, land unexplored",
         [&] {
             explore(11, 2, 1, false);
             explore(13, 9, 0, false);
             explore(12, 9, 0, false);
             map.setLevel(11, 3, 1);
         }},
        {"the strays move on", [&] {
             move(stray, 7, 1);
             move(edgeStray, 13, 5);
         }},
        {"land explored again, other land unexplored and lowered", [&] {
             explore(11, 2, 1, true);
             explore(3, 7, 1, false);
             map.setLevel(3, 8, 1);
             map.setLevel(11, 3, 2);
         }},
        {"a stray leaves the map", [&] {
             stray.findTile()->setUnit(nullptr);
             stray.setTile(nullptr);
         }},
    };
    std::size_t byCapture = 0;
    std::size_t besideOwnQuiet = 0;
    std::size_t explorable = 0;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        strategy().update();
        getWorld().getTileManager().forEach([&](const Tile& tile) {
            if (!computer->hasExplored(tile)) {
                return;
            }
            SCOPED_TRACE(tile.getCoordinatesText());
            const ai::TileData& data = strategy().getTileData(tile);
            bool captures = false;
            bool occupied = false;
            for (const Tile* near : tile.getNeighborsInRangeCached(1)) {
                captures = captures || near->getCapturableUnit(*computer, false) != nullptr;
                occupied = occupied || near->getUnit() != nullptr;
            }
            const bool otherwise = data.outpostValue > 0.0 || data.explorationValue > 0.0 || data.enemyStrengthNearby > 0.0;
            EXPECT_EQ(data.needsAttention, otherwise || captures);
            byCapture += !otherwise && captures ? 1 : 0;
            besideOwnQuiet += !otherwise && occupied && !captures ? 1 : 0;
            if (!(tile.isExplorable() && tile.getLevel() >= 2) && tile.getFeatures().empty()) {
                double exploration = 0.0;
                for (const Tile* near : tile.getNeighborsInRangeCached(2)) {
                    exploration += near->getLevel() >= 2 && !computer->hasExplored(*near) ? 1.0 / 36.0 : 0.0;
                }
                EXPECT_EQ(data.explorationValue, exploration);
                explorable += exploration > 0.0 ? 1 : 0;
            }
        });
    }
    EXPECT_GT(byCapture, 0u);
    EXPECT_GT(besideOwnQuiet, 0u);
    EXPECT_GT(explorable, 0u);
}

// Away from the map's edges the sums add only the tiles with a strength, found a row at a time:
// on a map large enough for that, with units crowded together and spread out on rows of both
// parities, healths that make the order of the additions show in the last bits, and a remembered
// enemy out of sight, every sum must be the walk over every tile around, bit for bit, and every
// threat the one the units around give.
TEST_F(PlayerStrategyTest, TheSumsAwayFromTheEdgesAreTheWalksOverEveryTileAround)
{
    std::unique_ptr<TestWorld> large = TestMap::makeWorld(data);
    TestMap wide(large->get(), 26, 18);
    Player& own = wide.addPlayer("Alpha", true);
    own.setDifficulty(1);
    Player& rival = wide.addPlayer("Alpha", true);
    rival.setTeam(2);
    wide.finish();
    own.getStrategy().resizeTileData();
    const std::vector<std::pair<int, int>> owned{{8, 8}, {9, 8}, {8, 9}, {14, 7}, {20, 12}};
    const std::vector<std::pair<int, int>> rivals{{10, 8}, {9, 9}, {10, 10}, {13, 8}, {15, 9}, {7, 11}, {12, 12}, {18, 6}, {3, 3}};
    double health = 0.31;
    for (const auto& [column, row] : owned) {
        wide.addUnit(column, row, own, "Alpha/Trooper");
    }
    for (const auto& [column, row] : rivals) {
        Unit& unit = wide.addUnit(column, row, rival, "Alpha/Trooper");
        unit.createWeapons();
        unit.setHitpoints(unit.getHitpointsMax() * health);
        health += 0.0737;
    }
    ai::PlayerStrategy& records = own.getStrategy();
    records.update();
    own.setVisible(wide.tile(12, 12), false);
    large->get().getUnitManager().forEach([&](Unit& unit) {
        if (unit.findTile() == &wide.tile(12, 12)) {
            unit.setHitpoints(0.0, nullptr, false, true);
        }
    });
    records.update();

    std::size_t crowded = 0;
    std::size_t threatenedBySeveral = 0;
    large->get().getTileManager().forEach([&](const Tile& tile) {
        if (!own.hasExplored(tile)) {
            return;
        }
        SCOPED_TRACE(tile.getCoordinatesText());
        const ai::TileData& record = records.getTileData(tile);
        double enemyNearby = record.enemyStrength;
        double ownNearby = record.ownStrength;
        std::size_t strengths = 0;
        for (const Tile* near : tile.getNeighborsInRangeCached(4)) {
            if (own.hasExplored(*near)) {
                enemyNearby += records.getTileData(*near).enemyStrength;
                ownNearby += records.getTileData(*near).ownStrength;
                strengths += records.getTileData(*near).enemyStrength != 0.0 || records.getTileData(*near).ownStrength != 0.0;
            }
        }
        EXPECT_EQ(record.enemyStrengthNearby, enemyNearby);
        EXPECT_EQ(record.ownStrengthNearby, ownNearby);
        crowded += strengths >= 4 ? 1 : 0;
        // The threat, also where several enemies are within its reach.
        const double threat = records.getThreat(tile);
        EXPECT_EQ(record.safety, enemyNearby > 0.0 ? 1.0 / (1.0 + threat) : 1.0);
        std::size_t enemies = 0;
        for (const Tile* near : tile.getNeighborsInRangeCached(ai::PlayerStrategy::threatReach)) {
            enemies += near->getUnit() != nullptr && near->getUnit()->getPlayer().isEnemy(own) ? 1 : 0;
        }
        threatenedBySeveral += enemies >= 2 && threat > 0.0 && enemyNearby > 0.0 ? 1 : 0;
    });
    EXPECT_GT(crowded, 20u);
    EXPECT_GT(threatenedBySeveral, 10u);
    EXPECT_GT(records.getTileData(wide.tile(12, 12)).enemyStrength, 0.0) << "the enemy out of sight is remembered";
}

// The threat to a tile is what the enemy units around it could do from where they stand. The
// sources that every player of a pass shares must answer as the units themselves do, for empty
// tiles and occupied ones, past forest, up a hill and on the map's edge, whichever of two workers
// asks first; after a reset they answer for the units as they are then, also once the passes
// their answers tell apart have all gone by.
TEST_F(PlayerStrategyTest, TheSharedThreatSourcesAnswerAsTheUnitsThemselves)
{
    map.addFeature(6, 4, "Forest");
    map.setLevel(8, 6, 4);
    const auto armed = [this](int column, int row, Player& owner, const std::string& type) -> Unit& {
        Unit& unit = map.addUnit(column, row, owner, type);
        unit.createWeapons();
        return unit;
    };
    Unit& rifleman = armed(5, 5, *enemy, "Alpha/Trooper");
    armed(9, 3, *enemy, "Alpha/Bastion");
    armed(7, 6, *enemy, "Beta/Swarmling");
    armed(0, 5, *enemy, "Alpha/Trooper");
    armed(6, 5, *computer, "Alpha/Trooper");
    armed(8, 4, *computer, "Beta/Swarmling");
    std::vector<const Tile*> tiles;
    getWorld().getTileManager().forEach([&tiles](const Tile& tile) { tiles.push_back(&tile); });

    ai::ThreatSources threats;
    const auto expectTheUnitsOwn = [&](std::size_t workers) {
        threats.reset(getWorld().getTileManager());
        std::vector<std::vector<double>> asked(workers, std::vector<double>(tiles.size()));
        std::vector<std::thread> others;
        for (std::size_t worker = 0; worker < workers; ++worker) {
            // Every other worker from the last tile back.
            others.emplace_back([&, worker] {
                for (std::size_t step = 0; step < tiles.size(); ++step) {
                    const std::size_t index = worker % 2 == 0 ? step : tiles.size() - 1 - step;
                    asked[worker][index] = threats.getThreat(*tiles[index], *computer);
                }
            });
        }
        for (std::thread& other : others) {
            other.join();
        }
        std::size_t threatened = 0;
        for (std::size_t index = 0; index < tiles.size(); ++index) {
            const double threat = strategy().getThreat(*tiles[index]);
            threatened += threat > 0.0 ? 1 : 0;
            for (std::size_t worker = 0; worker < workers; ++worker) {
                EXPECT_EQ(asked[worker][index], threat) << tiles[index]->getCoordinatesText() << ", worker " << worker;
            }
        }
        EXPECT_GT(threatened, 0u);
        EXPECT_LT(threatened, tiles.size());
        EXPECT_GT(strategy().getThreat(map.tile(6, 5)), 0.0) << "an occupied tile is threatened too";
    };
    expectTheUnitsOwn(2);
    // A unit of shorter reach in the rifleman's place, asked about once the marks start over.
    getWorld().getUnitManager().remove(rifleman);
    getWorld().getUnitManager().update(0.0);
    armed(5, 5, *enemy, "Beta/Swarmling");
    for (std::uint32_t pass = 1; pass < ai::ThreatSources::generations; ++pass) {
        threats.reset(getWorld().getTileManager());
    }
    expectTheUnitsOwn(2);
    armed(2, 2, *enemy, "Beta/Swarmling");
    expectTheUnitsOwn(1);

    // The records' pass asks the sources, and a tile with one enemy within reach asks that one
    // alone.
    strategy().update();
    std::size_t unsafe = 0;
    for (const Tile* tile : tiles) {
        const ai::TileData& data = strategy().getTileData(*tile);
        const double threat = strategy().getThreat(*tile);
        EXPECT_EQ(data.safety, data.enemyStrengthNearby > 0.0 ? 1.0 / (1.0 + threat) : 1.0) << tile->getCoordinatesText();
        unsafe += data.safety < 1.0 ? 1 : 0;
    }
    EXPECT_GT(unsafe, 0u);
}

// A move is worth the attacks its tile offers; while the order agent scores, its workers keep
// what each unit's attacks would do to each target, and what else its scores ask again and again.
// The moves of two units scored in turn, one unit's after the other's and back, each round ending
// with an enemy unit's (which may attack other units than theirs), must score as they do without.
TEST_F(PlayerStrategyTest, MovesScoreTheSameWithTheWorkersMemo)
{
    map.addFeature(6, 4, "Forest");
    std::vector<Unit*> movers;
    for (const auto& [column, row, owner, type] :
         {std::tuple{4, 4, computer, "Alpha/Trooper"}, std::tuple{3, 6, computer, "Beta/Swarmling"},
          std::tuple{7, 4, enemy, "Alpha/Trooper"}, std::tuple{8, 6, enemy, "Beta/Swarmling"},
          std::tuple{9, 2, enemy, "Alpha/Bastion"}}) {
        Unit& unit = map.addUnit(column, row, *owner, type);
        unit.setTypeAndPlayer(getWorld().getUnitTypeManager().get(type), *owner);
        unit.setActionPoints(1.0);
        unit.setMovement(unit.getMovementMax());
        if (owner == computer || (column == 7 && row == 4)) {
            movers.push_back(&unit);
        }
    }
    // A wounded unit weighs healing on the way too.
    movers.front()->setHitpoints(0.6 * movers.front()->getHitpointsMax());
    strategy().update();
    enemy->getStrategy().resizeTileData();
    enemy->getStrategy().update();
    std::vector<std::pair<const action::Action*, const Tile*>> moves;
    for (int round = 0; round < 2; ++round) {
        for (const Unit* mover : movers) {
            getWorld().getTileManager().forEach([&](const Tile& tile) { moves.emplace_back(mover->getActions().getMove(), &tile); });
        }
    }
    std::vector<double> alone;
    for (const auto& [move, tile] : moves) {
        alone.push_back(move->getScore(tile));
    }
    std::size_t attacking = 0;
    {
        const ai::UnitScoreMemo::Scope scope;
        for (std::size_t index = 0; index < moves.size(); ++index) {
            EXPECT_EQ(moves[index].first->getScore(moves[index].second), alone[index]) << moves[index].second->getCoordinatesText();
            attacking += alone[index] > 0.01 ? 1 : 0;
        }
    }
    EXPECT_GT(attacking, 0u) << "some tiles offer an attack";

    // Two workers sharing their forecasts, one from the last move back.
    ai::UnitScoreMemo::Shared shared;
    std::vector<std::vector<double>> scored(2, std::vector<double>(moves.size()));
    std::vector<std::thread> workers;
    for (std::size_t worker = 0; worker < scored.size(); ++worker) {
        workers.emplace_back([&, worker] {
            const ai::UnitScoreMemo::Scope scope(&shared);
            for (std::size_t step = 0; step < moves.size(); ++step) {
                const std::size_t index = worker == 0 ? step : moves.size() - 1 - step;
                scored[worker][index] = moves[index].first->getScore(moves[index].second);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(scored[0], alone);
    EXPECT_EQ(scored[1], alone);
}

TEST_F(PlayerStrategyTest, ARangesSurroundingsReadOnlyRecordsOfThePartOfTheListItNames)
{
    // Unexplored tiles here and there, so that places in the list and tile ids differ.
    for (const Tile* near : map.tile(10, 2).getNeighborsInRangeCached(1)) {
        computer->setExplored(*near, false);
    }
    computer->setExplored(map.tile(3, 7), false);
    computer->setExplored(map.tile(0, 0), false);
    ai::TileRecordPass pass(strategy());
    std::vector<const Tile*> listed;
    getWorld().getTileManager().forEach([&](const Tile& tile) {
        if (computer->hasExplored(tile)) {
            listed.push_back(&tile);
        }
    });
    ASSERT_EQ(pass.begin(), listed.size());
    const auto placeOf = [&listed](const Tile* tile) {
        return static_cast<std::size_t>(std::find(listed.begin(), listed.end(), tile) - listed.begin());
    };
    // The surroundings read the records of explored tiles up to four steps away.
    for (const std::size_t rangeSize : {std::size_t{1}, std::size_t{9}, std::size_t{30}}) {
        for (std::size_t from = 0; from < listed.size(); from += rangeSize) {
            const std::size_t to = std::min(listed.size(), from + rangeSize);
            const auto [first, last] = pass.getRecordsRead(from, to);
            EXPECT_LE(first, from);
            EXPECT_GE(last, to);
            for (std::size_t place = from; place < to; ++place) {
                for (const Tile* near : listed[place]->getNeighborsInRangeCached(4)) {
                    if (!computer->hasExplored(*near)) {
                        continue;
                    }
                    const std::size_t read = placeOf(near);
                    EXPECT_TRUE(read >= first && read < last)
                        << "tiles " << from << " to " << to << " read tile " << read << " outside " << first << " to " << last;
                }
            }
        }
    }
}

TEST_F(PlayerStrategyTest, APlayerThatCannotBeSetUpLeavesTheOthersUpdatedAndTheMutexesFree)
{
    // A gate faction without its founding action cannot list its records. It is the last
    // player, so the one worker meets it first.
    Player& gate = map.addPlayer("Oravi", true);
    gate.getStrategy().resizeTileData();
    map.addUnit(3, 3, *computer, "Alpha/Trooper");
    getWorld().setAIWorkers(1);
    for (Player* player : {computer, enemy, &gate}) {
        player->setTurnGroup(1);
    }
    getWorld().getPlayerManager().setCurrentTurnGroup(1);
    ai::StrategyAgent agent(getWorld().getAI());
    agent.gather();
    EXPECT_ANY_THROW(agent.process(0));
    agent.finish(0);
    agent.reset();
    EXPECT_EQ(strategy().getFrontTile(), &map.tile(3, 3));
    EXPECT_EQ(strategy().getCitiesWeight(), 0.75);
    for (Player* player : {computer, enemy, &gate}) {
        std::mutex& mutex = player->getStrategy().getMutex();
        EXPECT_TRUE(mutex.try_lock());
        mutex.unlock();
    }
}

TEST_F(PlayerStrategyTest, WhatBuildingsTrainAndWhatUnitsAreForComesFromTheirData)
{
    // The headquarters trains troopers and flyers and researches: what it offers is wanted less,
    // the kinds of unit it trains a little more.
    found(4, 4, *computer);
    strategy().updateWeights();
    EXPECT_DOUBLE_EQ(strategy().getInfantryProductionWeight(), 0.5 * 0.8);
    EXPECT_DOUBLE_EQ(strategy().getAircraftProductionWeight(), 0.5 * 0.8 * 0.8);
    EXPECT_DOUBLE_EQ(strategy().getVehiclesProductionWeight(), 0.5);
    EXPECT_DOUBLE_EQ(strategy().getInfantryWeight(), 0.55);
    EXPECT_DOUBLE_EQ(strategy().getAircraftWeight(), 0.55);
    EXPECT_DOUBLE_EQ(strategy().getVehiclesWeight(), 0.45);
    EXPECT_GE(strategy().getColonizersWeight(), 0.5);
    // A settler of the player's own settles what there is to settle.
    map.addUnit(8, 6, *computer, "Alpha/Settler");
    strategy().updateWeights();
    EXPECT_EQ(strategy().getColonizersWeight(), 0.0);
}

TEST_F(PlayerStrategyTest, UnitTypeFactorsCountEachTypesUnitsWhereverTheyComeInUnitOrder)
{
    // Types interleaved with each other and with another player's units: each type's count is
    // its own units' alone, 1 / its production weight each.
    const std::vector<std::pair<Player*, std::string>> units{
        {computer, "Alpha/Trooper"}, {enemy, "Alpha/Flyer"},      {computer, "Alpha/Bastion"},
        {computer, "Alpha/Trooper"}, {computer, "Alpha/Flyer"},   {enemy, "Alpha/Trooper"},
        {computer, "Alpha/Bastion"}, {computer, "Alpha/Trooper"}, {computer, "Alpha/Trooper"},
    };
    for (std::size_t index = 0; index < units.size(); ++index) {
        map.addUnit(static_cast<int>(index + 1), 2, *units[index].first, units[index].second);
    }
    const auto count = [this](const std::string& type, double units) {
        return units / getWorld().getUnitTypeManager().get(type).getProductionWeight();
    };
    const std::vector<std::pair<std::string, double>> expected{
        {"Alpha/Trooper", count("Alpha/Trooper", 4.0)},
        {"Alpha/Bastion", count("Alpha/Bastion", 2.0)},
        {"Alpha/Flyer", count("Alpha/Flyer", 1.0)},
    };
    double least = std::numeric_limits<double>::max();
    for (const auto& [type, counted] : expected) {
        least = std::min(least, counted);
    }
    strategy().updateWeights();
    ASSERT_EQ(strategy().getUnitTypeFactors().size(), expected.size());
    for (const auto& [type, counted] : expected) {
        EXPECT_DOUBLE_EQ(strategy().getUnitTypeFactor(type), std::pow(0.95, counted - least + 1.0)) << type;
    }
}
