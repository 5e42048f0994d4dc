#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/XMLResource.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using brennix::test::TestWorld;
using brennix::world::UnitSpawner;
using brennix::world::UnitSpecification;
using brennix::world::UnitSpecifications;

namespace {

UnitSpecifications listOf(brennix::world::World& world, const std::vector<std::string>& counts)
{
    UnitSpecifications list(world);
    for (const std::string& count : counts) {
        const auto tree = brennix::test::parseXML("<unit type=\"Neutral/Beast\" count=\"" + count + "\" token=\"T" +
                                                  std::to_string(list.size()) + "\"/>");
        UnitSpecification specification(world);
        specification.deserialize(*tree.begin());
        list.add(specification);
    }
    return list;
}

std::map<std::int32_t, std::uint32_t> weightsOf(const std::vector<std::uint32_t>& counts)
{
    std::map<std::int32_t, std::uint32_t> weights;
    for (std::size_t position = 0; position < counts.size(); ++position) {
        weights[static_cast<std::int32_t>(position)] = counts[position];
    }
    return weights;
}

} // namespace

TEST(UnitSpawner, ListsSetTheWeightsAndTheTilesAskedFor)
{
    TestWorld world;
    brennix::world::Player player(world.get());
    struct Case {
        std::vector<std::string> counts;
        std::int32_t requiredTiles;
        std::uint64_t totalWeight;
    };
    const Case cases[] = {
        {{}, 1, 0},
        {{"2", "3"}, 6, 5},
        {{"0"}, 1, 0},
        {{"10", "10"}, 12, 20},
        // Counts near the top of 32 bits: the sums neither wrap nor turn negative.
        {{"4294967295", "4294967295"}, 12, 2 * 4294967295ull},
    };
    for (const Case& test : cases) {
        const UnitSpecifications list = listOf(world.get(), test.counts);
        const UnitSpawner spawner(player, list);
        EXPECT_EQ(spawner.getRequiredTileCount(), test.requiredTiles) << test.counts.size();
        EXPECT_EQ(spawner.getTotalWeight(), test.totalWeight) << test.counts.size();
        std::vector<std::uint32_t> counts;
        for (const std::string& count : test.counts) {
            counts.push_back(static_cast<std::uint32_t>(std::stoul(count)));
        }
        EXPECT_EQ(spawner.getWeights(), weightsOf(counts));
    }

    // A shorter list replacing a longer one leaves no weight behind that a pick could land on.
    const UnitSpecifications longer = listOf(world.get(), {"1", "1", "5"});
    const UnitSpecifications shorter = listOf(world.get(), {"2"});
    UnitSpawner spawner(player, longer);
    spawner.setSpecifications(shorter);
    EXPECT_EQ(spawner.getWeights(), weightsOf({2}));
    EXPECT_EQ(spawner.getTotalWeight(), 2u);
    EXPECT_EQ(spawner.getRequiredTileCount(), 3);
    for (int draw = 0; draw < 50; ++draw) {
        EXPECT_EQ(&spawner.pickSpecification(), &shorter[0]);
    }
}

TEST(UnitSpawner, PicksFollowTheCountsAndTheSeed)
{
    TestWorld world;
    brennix::world::Player player(world.get());
    const UnitSpecifications list = listOf(world.get(), {"1", "0", "3"});
    const UnitSpawner spawner(player, list);
    const auto draw = [&](std::uint32_t seed) {
        ferun::core::Random::seed(seed);
        std::vector<std::string> tokens;
        for (int pick = 0; pick < 4000; ++pick) {
            tokens.push_back(spawner.pickSpecification().getToken());
        }
        return tokens;
    };
    const std::vector<std::string> tokens = draw(7);
    std::map<std::string, int> counts;
    for (const std::string& token : tokens) {
        ++counts[token];
    }
    EXPECT_EQ(counts.count("T1"), 0u); // Count 0: never chosen.
    EXPECT_NEAR(counts["T2"] / 4000.0, 0.75, 0.03);
    EXPECT_EQ(draw(7), tokens); // One seed, one sequence.

    // Ranks come from the whole range, both ends included.
    const auto tree = brennix::test::parseXML(R"(<unit type="Neutral/Beast" rankMin="1" rankMax="3"/>)");
    UnitSpecification ranked(world.get());
    ranked.deserialize(*tree.begin());
    std::map<std::uint32_t, int> ranks;
    for (int pick = 0; pick < 600; ++pick) {
        ++ranks[UnitSpawner::drawRank(ranked)];
    }
    EXPECT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks.begin()->first, 1u);
    EXPECT_EQ(ranks.rbegin()->first, 3u);

    // Nothing to pick from: no list, an empty one, or counts of 0.
    UnitSpawner empty(player);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { empty.pickSpecification(); }),
                                      "Assertion \"specifications\" failed."));
    const UnitSpecifications zeros = listOf(world.get(), {"0", "0"});
    empty.setSpecifications(zeros);
    EXPECT_TRUE(
        ferun::test::endsWith(ferun::test::messageOf([&] { empty.pickSpecification(); }), "Assertion \"id\" failed."));
}

namespace {

using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::world::Tile;
using brennix::world::Unit;

// Hears which units the manager announces.
class AddedUnits : public brennix::world::UnitListener {
public:
    void onMessage(const brennix::world::UnitAddedMessage& message) override { units.push_back(&message.getEntity()); }

    std::vector<const Unit*> units;
};

// An 11 x 11 land map of the map tests' types and a "Scout" that can rise five levels, with one
// player of the faction "Testers"; the centre is (5, 5).
class SpawnerTest : public testing::Test {
protected:
    SpawnerTest() : world((writeScout(data), TestMap::makeWorld(data))), map(getWorld(), 11, 11)
    {
        player = &map.addPlayer("Testers");
        map.finish();
        getWorld().getUnitManager().getListeners().add(added);
    }
    ~SpawnerTest() override { getWorld().getUnitManager().getListeners().remove(added); }

    static void writeScout(const DataDirectory& directory)
    {
        directory.write("Units/Scout.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="8"/><moraleMax add="10"/><movementMax add="3"/>
		<productionCost add="48"/><levelMax add="5"/></effects></modifier></modifiers>
</unit>)");
    }

    brennix::world::World& getWorld() const { return world->get(); }
    Tile& centre() const { return map.tile(5, 5); }

    // The centre and the first count of its neighbours stay land; every other tile is water.
    void island(std::size_t count) const
    {
        getWorld().getTileManager().forEach([](Tile& tile) { tile.setLevel(1); });
        centre().setLevel(2);
        const auto& ring = centre().getNeighborsInRangeCached(1);
        for (std::size_t index = 0; index < count && index < ring.size(); ++index) {
            ring[index]->setLevel(2);
        }
    }

    UnitSpecifications list(const std::string& units) const
    {
        UnitSpecifications read(getWorld());
        const auto tree = brennix::test::parseXML("<units>" + units + "</units>");
        read.deserialize(*tree.begin());
        return read;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    brennix::world::Player* player = nullptr;
    AddedUnits added;
};

} // namespace

TEST_F(SpawnerTest, ValidTilesAndRoomAroundACentre)
{
    const UnitSpecifications two = list(R"(<unit type="Scout" count="2"/>)");
    UnitSpawner spawner(*player, two);
    spawner.excludedFeatureCategories = {brennix::world::FeatureCategory::Resource};
    map.addFeature(3, 3, "Deposit");
    map.addFeature(3, 4, "Forest");
    map.setLevel(6, 3, 1);
    map.addUnit(7, 7, *player, "Scout");
    struct Place {
        int column, row;
        bool valid;
    };
    for (const Place& place : {Place{5, 5, true}, Place{0, 5, false}, Place{10, 10, false}, Place{3, 3, false},
                               Place{3, 4, true}, Place{6, 3, false}, Place{7, 7, false}}) {
        EXPECT_EQ(spawner.isValidTile(map.tile(place.column, place.row)), place.valid) << place.column << place.row;
    }

    // Two units ask for three valid tiles: the centre and two more, or three around it.
    struct Room {
        const char* name;
        std::size_t land;
        bool firstOnTile, aroundOnly, centreTaken;
        bool fits;
    };
    const Room cases[] = {
        {"centre and two", 2, false, false, false, true},    {"centre and one", 1, false, false, false, false},
        {"around only, two", 2, false, true, false, false},  {"around only, three", 3, false, true, false, true},
        {"first on a taken tile", 6, true, false, true, false}, {"taken centre, three around", 3, false, false, true, true},
        {"around only, taken", 6, false, true, true, false},
    };
    for (const Room& room : cases) {
        island(room.land);
        Unit* blocker = room.centreTaken ? &map.addUnit(5, 5, *player, "Scout") : nullptr;
        spawner.firstOnTile = room.firstOnTile;
        spawner.aroundOnly = room.aroundOnly;
        EXPECT_EQ(spawner.canSpawnOnTile(centre()), room.fits) << room.name;
        if (blocker != nullptr) {
            centre().setUnit(nullptr);
        }
    }
}

TEST_F(SpawnerTest, AWholeListGoesOnAndAroundTheCentreNearestFirst)
{
    const UnitSpecifications units = list(R"(<unit type="Scout" count="2" token="Boss" capturable="1"/>
		<unit type="Trooper" name="GUI/AI"/><unit type="Trooper" count="0"/>)");
    UnitSpawner spawner(*player, units);
    spawner.firstOnTile = true;
    spawner.tokenPrefix = "Player3-";
    spawner.questPlayer = player;
    ferun::core::Random::seed(5);
    std::vector<Unit*> spawned;
    spawner.spawnOnTile(centre(), &spawned);
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(added.units, std::vector<const Unit*>(spawned.begin(), spawned.end()));
    EXPECT_EQ(&spawned[0]->getTile(), &centre());
    for (const Unit* unit : spawned) {
        EXPECT_EQ(unit->getTile().getUnit(), unit);
        // Nearest first: the jitter of a quarter never lets a farther ring overtake a nearer one.
        EXPECT_LE(unit->getTile().getDistance(centre()), 1u);
        EXPECT_EQ(unit->getHomeTile(), nullptr); // Not the tile the unit was made on.
        EXPECT_EQ(unit->getQuestPlayer(), player);
        EXPECT_EQ(&unit->getPlayer(), player);
    }
    EXPECT_EQ(spawned[0]->getToken(), "Player3-Boss");
    EXPECT_TRUE(spawned[1]->hasTrait("Capturable"));
    EXPECT_FALSE(spawned[2]->hasTrait("Capturable"));
    EXPECT_EQ(spawned[2]->getToken(), ""); // No token of its own: the prefix adds none.
    EXPECT_EQ(spawned[2]->getOwnName(), getWorld().getLanguage().get("GUI/AI"));
    EXPECT_TRUE(spawned[1]->getCapturableBy().empty()) << "anyone who may capture at all";

    // Around only: the centre stays empty although it is valid.
    getWorld().getUnitManager().forEach([](Unit& unit) { unit.getTile().setUnit(nullptr); });
    spawner.firstOnTile = false;
    spawner.aroundOnly = true;
    spawned.clear();
    spawner.spawnOnTile(centre(), &spawned);
    ASSERT_EQ(spawned.size(), 3u);
    for (const Unit* unit : spawned) {
        EXPECT_EQ(unit->getTile().getDistance(centre()), 1u);
    }

    // A specification may name the only players that capture its units.
    UnitSpecification reserved(getWorld().getUnitTypeManager().get("Scout"));
    reserved.setCapturable(true);
    reserved.setCapturableBy({player});
    const Unit& kept = spawner.spawnUnit(reserved, map.tile(8, 8));
    EXPECT_EQ(kept.getCapturableBy(), std::set<const brennix::world::Player*>{player});
    EXPECT_TRUE(kept.hasTrait("Capturable"));
}

TEST_F(SpawnerTest, TooFewCandidatesMakeFewerUnitsInListOrder)
{
    const UnitSpecifications units = list(R"(<unit type="Scout" count="2"/><unit type="Trooper" count="3"/>)");
    struct Case {
        std::size_t land;
        bool firstOnTile;
        std::vector<std::string> types;
    };
    // With the first unit on the centre, a centre without any valid tile around makes nothing.
    const Case cases[] = {{0, true, {}},
                          {2, true, {"Scout", "Scout", "Trooper"}},
                          {3, false, {"Scout", "Scout", "Trooper", "Trooper"}}};
    for (const Case& test : cases) {
        getWorld().getUnitManager().forEach([](Unit& unit) { unit.getTile().setUnit(nullptr); });
        island(test.land);
        UnitSpawner spawner(*player, units);
        spawner.firstOnTile = test.firstOnTile;
        std::vector<Unit*> spawned;
        spawner.spawnOnTile(centre(), &spawned);
        std::vector<std::string> types;
        for (const Unit* unit : spawned) {
            types.push_back(unit->getType().ferun::core::XMLResource::getName());
        }
        EXPECT_EQ(types, test.types) << test.land;
    }
}

TEST_F(SpawnerTest, RanksAddTheDifficultysLevel)
{
    // The difficulties' level modifiers are -1, 0 and +1.
    struct Case {
        std::uint32_t difficulty;
        const char* ranks;
        int level;
    };
    const Case cases[] = {{1, R"(rankMin="0" rankMax="0")", 0},
                          {2, R"(rankMin="0" rankMax="0")", 1},
                          {0, R"(rankMin="3" rankMax="3")", 2},
                          {0, R"(rankMin="0" rankMax="0")", 0}};
    for (const Case& test : cases) {
        player->setDifficulty(test.difficulty);
        const UnitSpecifications units = list(std::string("<unit type=\"Scout\" ") + test.ranks + "/>");
        UnitSpawner spawner(*player, units);
        Unit& unit = spawner.spawnUnit(units[0], map.tile(2 + static_cast<int>(&test - cases), 2));
        EXPECT_EQ(unit.getLevel(), test.level) << test.difficulty << test.ranks;
        EXPECT_EQ(unit.getExperience(), Unit::getExperienceForLevel(test.level)) << test.difficulty;
        EXPECT_EQ(unit.getHitpoints(), unit.getHitpointsMax()) << test.difficulty;
        EXPECT_EQ(unit.getMorale(), unit.getMoraleMax()) << test.difficulty;
    }
    player->setDifficulty(99);
    EXPECT_EQ(player->getDifficulty(), 2u);
}

TEST_F(SpawnerTest, NearATakenTileTheNearestValidRingIsDrawnFrom)
{
    const UnitSpecifications units = list(R"(<unit type="Scout"/>)");
    UnitSpawner spawner(*player, units);
    map.addUnit(5, 5, *player, "Scout");
    for (Tile* near : centre().getNeighborsInRangeCached(1)) {
        near->setLevel(1);
    }
    std::set<const Tile*> chosen;
    for (int draw = 0; draw < 12; ++draw) {
        Unit* unit = spawner.spawnRandomlyNearTile(centre());
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getTile().getDistance(centre()), 2u);
        chosen.insert(&unit->getTile());
    }
    EXPECT_EQ(chosen.size(), 12u); // Each pick took a free tile of the ring of 12.
    for (Tile* near : centre().getNeighborsInRangeCached(4)) {
        near->setLevel(1);
    }
    EXPECT_EQ(spawner.spawnRandomlyNearTile(centre()), nullptr);
}

TEST_F(SpawnerTest, OneSeedPlacesTheSameUnits)
{
    const UnitSpecifications units = list(R"(<unit type="Scout" count="3" rankMin="0" rankMax="2"/>
		<unit type="Trooper" count="2"/>)");
    const auto placed = [&](std::uint32_t seed) {
        getWorld().getUnitManager().forEach([](Unit& unit) { unit.getTile().setUnit(nullptr); });
        ferun::core::Random::seed(seed);
        UnitSpawner spawner(*player, units);
        spawner.firstOnTile = true;
        std::vector<Unit*> spawned;
        spawner.spawnOnTile(centre(), &spawned);
        spawned.push_back(spawner.spawnRandomlyNearTile(centre()));
        std::string text;
        for (const Unit* unit : spawned) {
            text += std::to_string(unit->getTile().getID()) + ":" + unit->getType().ferun::core::XMLResource::getName() +
                    ":" + std::to_string(unit->getLevel()) + " ";
        }
        return text;
    };
    // Tile, type and level of each unit for this seed: the candidates' jitter, the ranks and the
    // weighted pick, drawn in their fixed order.
    const std::string first = placed(20261214);
    EXPECT_EQ(first, "60:Scout:3 71:Scout:3 49:Scout:2 61:Trooper:0 72:Trooper:0 50:Scout:1 ");
    EXPECT_EQ(placed(20261214), first);
    EXPECT_NE(placed(20261215), first);
}

TEST_F(SpawnerTest, AValueBudgetStopsOnceSpent)
{
    player->setDifficulty(1); // No level from the difficulty: every scout is worth the same.
    const UnitSpecifications units = list(R"(<unit type="Scout" count="20"/>)");
    UnitSpawner spawner(*player, units);
    const double value = spawner.spawnUnit(units[0], map.tile(1, 1)).getCurrentValue();
    ASSERT_GT(value, 0.0);
    struct Case {
        double budget;
        std::size_t units;
    };
    for (const Case& test : {Case{0.0, 0}, Case{-1.0, 0}, Case{0.5 * value, 1}, Case{1.5 * value, 2},
                             Case{2.0 * value, 2}, Case{1000.0 * value, 61}}) {
        getWorld().getUnitManager().forEach([](Unit& unit) { unit.getTile().setUnit(nullptr); });
        std::vector<Unit*> spawned;
        spawner.spawnRandomlyAroundTile(centre(), test.budget, &spawned);
        EXPECT_EQ(spawned.size(), test.units) << test.budget;
    }
}
