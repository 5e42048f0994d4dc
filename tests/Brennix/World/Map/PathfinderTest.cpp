#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Map/MovementArea.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// A 16 by 12 test map in a world of the project's data, with the types a fixture writes beside it,
// and the units the searches are for.
class PathMapFixture : public testing::Test {
protected:
    using TypeWriter = void (*)(const DataDirectory&);

    explicit PathMapFixture(TypeWriter writeTypes = nullptr)
        : world(TestMap::makeWorld(withTypes(data, writeTypes))), map(world->get(), 16, 12)
    {
    }

    static const DataDirectory& withTypes(const DataDirectory& directory, TypeWriter writeTypes)
    {
        if (writeTypes != nullptr) {
            writeTypes(directory);
        }
        return directory;
    }

    World& getWorld() const { return world->get(); }

    // A trooper with its type's actions, a move among them, as the game makes one: the unit the
    // searches are for walks.
    Unit& addWalker(int column, int row, Player& player) const
    {
        Unit& unit = map.addUnit(column, row, player, "Trooper");
        unit.setTypeAndPlayer(getWorld().getUnitTypeManager().get("Trooper"), player);
        return unit;
    }

    void arm(Unit& unit, const std::string& weapon, bool melee = false) const
    {
        Weapon& added = unit.addWeapon(
            std::make_unique<Weapon>(getWorld().getWeaponTypeManager().get(weapon), 1));
        if (melee) {
            added.getTraits().add(std::make_unique<Trait>(getWorld(),
                                                          getWorld().getTraitTypeManager().get("Melee"), nullptr));
        }
    }

    // Water, hills and cliffs, forests and wire weed over the whole map, in a pattern set by the
    // level's column factor and the three moduli.
    void paintVariedMap(int levelFactor, int levelModulus, int forestModulus, int weedModulus) const
    {
        for (int row = 0; row < 12; ++row) {
            for (int column = 0; column < 16; ++column) {
                const int pattern = (column * levelFactor + row * 3 + column * row) % levelModulus;
                map.setLevel(column, row, pattern == 0 ? 1u : pattern == 1 ? 3u : pattern == 2 ? 4u : 2u);
                if ((column * 3 + row * 5) % forestModulus == 0) {
                    map.addFeature(column, row, "Forest");
                } else if ((column + row * 2) % weedModulus == 0) {
                    map.addFeature(column, row, "WireWeed");
                }
            }
        }
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
};

class PathfinderTest : public PathMapFixture {
protected:
    Pathfinder& pathfinder() const { return getWorld().getPathfinder(); }

    // The tiles of the path, as (column, row).
    static std::vector<std::pair<int, int>> route(const Path& path)
    {
        std::vector<std::pair<int, int>> tiles;
        for (const PathNode* node : path.nodes) {
            tiles.emplace_back(static_cast<int>(node->position.x), static_cast<int>(node->position.y));
        }
        return tiles;
    }
};

} // namespace

TEST_F(PathfinderTest, WithoutAUnitOnlyEdgesAndSteepStepsStopTheWalker)
{
    map.setLevel(5, 5, 3);
    map.setLevel(6, 5, 1);
    map.setLevel(5, 6, 4);
    map.finish();
    PathParameters request(&map.tile(5, 5), &map.tile(6, 5), nullptr);
    request.maxLevelDifference = 2;
    // 3 to 1 is refused; the way round over level-2 tiles is found instead.
    const Path& around = pathfinder().findPath(request);
    ASSERT_FALSE(around.isEmpty());
    EXPECT_EQ(around.getLastTile(), &map.tile(6, 5));
    EXPECT_GT(around.nodes.size(), 2u);
    request.goal = &map.tile(4, 5);
    EXPECT_EQ(route(pathfinder().findPath(request)), (std::vector<std::pair<int, int>>{{5, 5}, {4, 5}}));

    request.goal = &map.tile(5, 5);
    EXPECT_EQ(pathfinder().findPath(request).nodes.size(), 1u);
    EXPECT_FALSE(pathfinder().getPath().endsWithAction);
    request.goal = &map.tile(0, 5);
    EXPECT_TRUE(pathfinder().findPath(request).isEmpty());
    EXPECT_EQ(pathfinder().getPath().parameters.goal, &map.tile(0, 5));
}

TEST_F(PathfinderTest, TheShortestRouteOnAnOpenMapAndTheFallbackBeyondTheStepLimit)
{
    map.finish();
    PathParameters request(&map.tile(2, 2), &map.tile(12, 8), nullptr);
    request.maxSteps = PathParameters::noLimit;
    const Path& path = pathfinder().findPath(request);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(path.nodes.size(), map.tile(2, 2).getDistance(map.tile(12, 8)) + 1);
    for (std::size_t index = 1; index < path.nodes.size(); ++index) {
        EXPECT_EQ(path.nodes[index]->tile->getDistance(*path.nodes[index - 1]->tile), 1u);
    }
    // Eight steps at most: the closed tile nearest the goal.
    request.maxSteps = 8;
    const Path& limited = pathfinder().findPath(request);
    ASSERT_FALSE(limited.isEmpty());
    EXPECT_NE(limited.getLastTile(), &map.tile(12, 8));
    EXPECT_EQ(limited.getLastTile()->getDistance(map.tile(12, 8)), map.tile(2, 2).getDistance(map.tile(12, 8)) - 8);
}

TEST_F(PathfinderTest, AUnitsStepsHeedWaterHeightFeaturesAndTurns)
{
    Player& player = map.addPlayer("Testers");
    map.setLevel(6, 5, 1);
    map.setLevel(7, 5, 4);
    map.addFeature(4, 6, "Forest");
    map.addFeature(5, 4, "GravityWaves");
    Unit& trooper = addWalker(5, 5, player);
    map.finish();
    const auto reaches = [this, &trooper](int column, int row) {
        PathParameters request(&trooper.getTile(), &map.tile(column, row), &trooper);
        const Path& path = pathfinder().findPath(request);
        return !path.isEmpty() && path.getLastTile() == &map.tile(column, row);
    };
    EXPECT_FALSE(reaches(6, 5)) << "water";
    EXPECT_FALSE(reaches(7, 5)) << "a cliff of two levels";
    EXPECT_FALSE(reaches(5, 4)) << "gravity waves";
    EXPECT_TRUE(reaches(4, 6));
    map.addTrait(trooper, "Amphibious");
    EXPECT_TRUE(reaches(6, 5));

    // A forest costs 2 of the 4 movement; every path ends with no movement left.
    PathParameters request(&trooper.getTile(), &map.tile(3, 7), &trooper);
    const Path& path = pathfinder().findPath(request);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(path.nodes.back()->movementLeft, 0.0f);
    EXPECT_EQ(path.nodes.front()->movementLeft, 4.0f);
    // Five steps of cost 1 take two turns: the fifth begins the second.
    request.goal = &map.tile(10, 5);
    request.maxSteps = PathParameters::noLimit;
    const Path& far = pathfinder().findPath(request);
    ASSERT_FALSE(far.isEmpty());
    EXPECT_EQ(far.nodes[4]->turns, 0u);
    EXPECT_EQ(far.nodes[5]->turns, 1u);
    request.maxTurns = 0;
    EXPECT_NE(pathfinder().findPath(request).getLastTile(), &map.tile(10, 5));
    // A headquarters keeps the movement the walk leaves.
    map.addTrait(trooper, "Headquarters");
    request.maxTurns = PathParameters::noLimit;
    request.goal = &map.tile(5, 7);
    EXPECT_GT(pathfinder().findPath(request).nodes.back()->movementLeft, 0.0f);
}

TEST_F(PathfinderTest, UnexploredGoalsZonesOfControlAndTransports)
{
    Player& player = map.addPlayer("Testers");
    Player& enemy = map.addPlayer("Testers");
    Unit& trooper = addWalker(4, 5, player);
    Unit& guard = map.addUnit(8, 5, enemy, "Trooper");
    arm(guard, "Rifle");
    map.finish();
    getWorld().setControlledPlayer(&player);
    player.setExplored(map.tile(10, 8), false);
    PathParameters request(&trooper.getTile(), &map.tile(10, 8), &trooper);
    EXPECT_TRUE(pathfinder().findPath(request).isEmpty()) << "a human player's unexplored goal";
    player.setComputer(true);
    EXPECT_FALSE(pathfinder().findPath(request).isEmpty());
    player.setComputer(false);

    // A step next to the armed enemy costs all the movement left: 1 + 1 + 2.
    request.goal = &map.tile(7, 5);
    request.maxSteps = PathParameters::noLimit;
    const Path& path = pathfinder().findPath(request);
    ASSERT_EQ(path.nodes.size(), 4u);
    EXPECT_EQ(path.nodes.back()->cost, 4.0f);
    EXPECT_EQ(path.nodes[2]->cost, 2.0f);
    // Another enemy in the zone blocks its tile for good.
    Unit& second = map.addUnit(7, 4, enemy, "Trooper");
    request.goal = &map.tile(7, 3);
    EXPECT_TRUE(std::none_of(pathfinder().findPath(request).nodes.begin(), pathfinder().getPath().nodes.end(),
                             [&second](const PathNode* node) { return node->tile == &second.getTile(); }));
    // The walk of a move stops where it enters the zone on the way to a tile beyond it.
    request.goal = &map.tile(9, 5);
    request.stopAtZoneOfControl = true;
    const Path& through = pathfinder().findPath(request);
    ASSERT_FALSE(through.isEmpty());
    ASSERT_NE(through.stopNode, nullptr);
    EXPECT_TRUE(through.stopNode->tile->isInEnemyZoneOfControl(trooper, nullptr, false, false));
    request.stopAtZoneOfControl = false;

    // An allied transport on shallow water with room: the unit boards it with its last step.
    map.setLevel(3, 5, 1);
    Unit& transport = map.addUnit(3, 5, player, "Transport", {"Skimmer"});
    request.goal = &map.tile(3, 5);
    const Path& boarding = pathfinder().findPath(request);
    EXPECT_EQ(boarding.getLastTile(), &map.tile(3, 5));
    EXPECT_TRUE(trooper.canEmbark(transport));
}

TEST_F(PathfinderTest, AZoneOfControlFollowsItsHolderBetweenSearches)
{
    Player& player = map.addPlayer("Testers");
    Player& enemy = map.addPlayer("Testers");
    Unit& trooper = addWalker(4, 5, player);
    Unit& guard = map.addUnit(8, 5, enemy, "Trooper");
    arm(guard, "Rifle");
    map.finish();
    getWorld().setControlledPlayer(&player);
    const auto moveGuard = [&guard](Tile* next) {
        guard.getTile().setUnit(nullptr);
        guard.setTile(next);
        next->setUnit(&guard);
    };
    PathParameters request(&trooper.getTile(), &map.tile(7, 5), &trooper);
    request.maxSteps = PathParameters::noLimit;
    // Where the guard stands after the map is made and at each move: whether the last step,
    // onto (7, 5), lies in its zone and costs the movement left (1 + 1 + 2) or one point.
    const struct {
        int column;
        int row;
        float cost;
    } stands[] = {{8, 5, 4.0f}, {8, 8, 3.0f}, {8, 4, 4.0f}, {12, 4, 3.0f}, {8, 6, 4.0f}};
    for (const auto& stand : stands) {
        if (&guard.getTile() != &map.tile(stand.column, stand.row)) {
            moveGuard(&map.tile(stand.column, stand.row));
        }
        const Path& path = pathfinder().findPath(request);
        ASSERT_EQ(path.getLastTile(), &map.tile(7, 5)) << stand.column << ", " << stand.row;
        EXPECT_EQ(path.nodes.back()->cost, stand.cost) << stand.column << ", " << stand.row;
    }
}

TEST_F(PathfinderTest, TheSearchEndsWhereTheUnitCanAttack)
{
    Player& player = map.addPlayer("Testers");
    Player& enemy = map.addPlayer("Testers");
    Unit& trooper = addWalker(3, 5, player);
    arm(trooper, "Rifle");
    Unit& target = map.addUnit(9, 5, enemy, "Trooper");
    map.finish();
    PathParameters request(&trooper.getTile(), &map.tile(9, 5), &trooper);
    request.maxSteps = PathParameters::noLimit;
    const Path& path = pathfinder().findPath(request);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(path.attackTarget, &target);
    EXPECT_TRUE(path.endsWithAction);
    EXPECT_EQ(path.getLastTile()->getDistance(map.tile(9, 5)), 2u) << "the rifle reaches two tiles";
}

TEST_F(PathfinderTest, TheMovementAreaIsWhatOneSearchPerTileReaches)
{
    Player& player = map.addPlayer("Testers");
    map.setLevel(6, 6, 1);
    map.setLevel(7, 6, 1);
    map.addFeature(5, 4, "Forest");
    map.addFeature(6, 4, "Forest");
    map.addFeature(8, 5, "GravityWaves");
    Unit& trooper = addWalker(6, 5, player);
    map.finish();
    getWorld().setControlledPlayer(&player);
    MovementArea area(getWorld());
    const std::vector<Tile*> reached = area.compute({nullptr, &trooper});

    std::vector<Tile*> reference;
    reference.push_back(&trooper.getTile());
    for (Tile* candidate : trooper.getTile().getNeighborsInRangeCached(8)) {
        PathParameters request(&trooper.getTile(), candidate, &trooper);
        request.penalizeWireWeed = false;
        request.useControlledPlayerView = true;
        request.maxTurns = 0;
        const Path& path = pathfinder().findPath(request);
        if (trooper.getTile().getDistance(*candidate) <= 4 && path.getLastTile() == candidate) {
            reference.push_back(candidate);
        }
    }
    std::sort(reference.begin(), reference.end(), [](const Tile* a, const Tile* b) { return a->getID() < b->getID(); });
    EXPECT_EQ(reached, reference);
    EXPECT_GT(reached.size(), 20u);
    EXPECT_EQ(std::count(reached.begin(), reached.end(), &map.tile(6, 6)), 0) << "water";
    EXPECT_EQ(std::count(reached.begin(), reached.end(), &map.tile(2, 5)), 1);
    EXPECT_EQ(std::count(reached.begin(), reached.end(), &map.tile(11, 5)), 0) << "five steps";
    // The same answer again, whichever jobs ran first.
    EXPECT_EQ(area.compute({nullptr, &trooper}), reached);

    trooper.setMovement(0.0);
    EXPECT_TRUE(area.compute({nullptr, &trooper}).empty());
    trooper.setMovement(4.0);
    trooper.getActions().setMove(nullptr);
    EXPECT_EQ(area.compute({nullptr, &trooper}), std::vector<Tile*>{&trooper.getTile()});
}

TEST_F(PathfinderTest, TheAttackPositionIsTheMostDamagingCheapestTile)
{
    Player& player = map.addPlayer("Testers");
    Player& enemy = map.addPlayer("Testers");
    Unit& trooper = addWalker(4, 5, player);
    arm(trooper, "Rifle");
    Unit& target = map.addUnit(8, 5, enemy, "Trooper");
    Unit& bystander = map.addUnit(5, 8, enemy, "Trooper");
    map.finish();
    getWorld().setControlledPlayer(&player);
    PathParameters request(&trooper.getTile(), &map.tile(8, 5), &trooper);
    request.maxSteps = PathParameters::noLimit;
    const Path& path = pathfinder().getMostDamagingAttackPath(request);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(path.attackTarget, &target);
    EXPECT_TRUE(path.endsWithAction);
    EXPECT_EQ(path.getLastTile()->getDistance(map.tile(8, 5)), 2u);
    EXPECT_EQ(path.getLastTile()->getDistance(map.tile(4, 5)), 2u) << "the cheapest of the equally damaging tiles";
    const Tile* first = path.getLastTile();
    EXPECT_EQ(pathfinder().getMostDamagingAttackPath(request).getLastTile(), first) << "ties go by tile id";

    // No weapon that can hurt it, no enemy there: the empty path.
    request.goal = &map.tile(8, 8);
    EXPECT_TRUE(pathfinder().getMostDamagingAttackPath(request).isEmpty());
    trooper.clearWeapons();
    trooper.updateEnabledWeapons();
    request.goal = &map.tile(5, 8);
    EXPECT_TRUE(pathfinder().getMostDamagingAttackPath(request).isEmpty());
    static_cast<void>(bystander);
}

TEST_F(PathfinderTest, PathfindersOnSeveralThreadsFindTheSamePaths)
{
    Player& player = map.addPlayer("Testers");
    for (int column = 3; column < 13; column += 3) {
        map.addFeature(column, 6, "Forest");
        map.setLevel(column, 4, 0);
    }
    Unit& trooper = addWalker(2, 2, player);
    map.finish();
    std::vector<Tile*> goals;
    getWorld().getTileManager().forEach([&goals](Tile& tile) {
        if (!tile.isOnMapEdge()) {
            goals.push_back(&tile);
        }
    });
    const auto searchAll = [&](Pathfinder& pathfinder) {
        std::vector<std::vector<std::uint32_t>> routes;
        for (Tile* goal : goals) {
            PathParameters request(&trooper.getTile(), goal, &trooper);
            request.maxSteps = PathParameters::noLimit;
            std::vector<std::uint32_t> ids;
            for (const PathNode* node : pathfinder.findPath(request).nodes) {
                ids.push_back(node->tile->getID());
            }
            routes.push_back(ids);
        }
        return routes;
    };
    const auto expected = searchAll(pathfinder());
    std::vector<std::vector<std::vector<std::uint32_t>>> results(std::min<std::size_t>(4, getWorld().getPathfinders().size()));
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < results.size(); ++index) {
        threads.emplace_back([&, index] { results[index] = searchAll(*getWorld().getPathfinders()[index]); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(result, expected);
    }
}

TEST_F(PathfinderTest, TheQueuedOrderPathLeadsToTheFirstTargetAndEndsWithTheNextOrdersAttack)
{
    Player& player = map.addPlayer("Testers");
    Player& enemy = map.addPlayer("Testers");
    // A unit of the project's data: it walks and attacks with its rifle.
    Unit& trooper = map.addUnit(3, 5, player, "Alpha/Trooper");
    trooper.setTypeAndPlayer(getWorld().getUnitTypeManager().get("Alpha/Trooper"), player);
    Unit& target = map.addUnit(9, 5, enemy, "Trooper");
    map.finish();
    getWorld().setControlledPlayer(&player);
    PathParameters request(trooper);
    request.useControlledPlayerView = true;
    request.maxSteps = PathParameters::noLimit;

    const Path& none = pathfinder().findQueuedOrderPath(request);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.parameters.unit, &trooper);
    EXPECT_FALSE(none.endsWithAction);

    trooper.enqueueOrder(Order(*trooper.getActions().getMove(), &map.tile(6, 5)));
    const Path& walk = pathfinder().findQueuedOrderPath(request);
    EXPECT_EQ(walk.getLastTile(), &map.tile(6, 5));
    EXPECT_EQ(walk.attackTarget, nullptr);
    EXPECT_FALSE(walk.endsWithAction);

    // The attack queued after the walk is shown from the walk's end.
    ASSERT_NE(trooper.getActions().getAttack(), nullptr);
    trooper.enqueueOrder(Order(*trooper.getActions().getAttack(), &map.tile(9, 5)));
    ASSERT_EQ(trooper.getOrders().size(), 2u);
    const Path& assault = pathfinder().findQueuedOrderPath(request);
    EXPECT_EQ(assault.getLastTile(), &map.tile(6, 5));
    EXPECT_EQ(assault.attackTarget, &target);
    EXPECT_EQ(assault.captureTarget, nullptr);
    EXPECT_TRUE(assault.endsWithAction);
}

TEST_F(PathfinderTest, TheWalkersRoutesOverAHillyMapStayTheSame)
{
    // Levels 0 to 4 in a fixed pattern: every step costs the same, so which of the many equal
    // routes a search returns rests on its order among equal totals alone. The routes of many
    // pairs, some with a step limit (the fallback's order), are pinned by one fingerprint.
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 16; ++column) {
            map.setLevel(column, row, static_cast<std::uint32_t>((column * 7 + row * 3 + column * row) % 5));
        }
    }
    map.finish();
    std::vector<Tile*> inner;
    getWorld().getTileManager().forEach([&inner](Tile& tile) {
        if (!tile.isOnMapEdge()) {
            inner.push_back(&tile);
        }
    });
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    std::size_t searches = 0;
    std::size_t found = 0;
    for (std::size_t from = 0; from < inner.size(); ++from) {
        for (std::size_t to = from % 5; to < inner.size(); to += 5) {
            PathParameters request(inner[from], inner[to], nullptr);
            request.maxLevelDifference = 2;
            request.maxSteps = searches % 3 == 0 ? 4 : PathParameters::noLimit;
            const Path& path = pathfinder().findPath(request);
            for (const PathNode* node : path.nodes) {
                add(node->tile->getID());
            }
            add(0xFFFFFFFFu);
            found += path.getLastTile() == inner[to] ? 1 : 0;
            ++searches;
        }
    }
    EXPECT_GT(found, searches / 3) << "most goals are reachable";
    EXPECT_LT(found, searches) << "some are not: the fallback is in play";
    EXPECT_EQ(hash, 1059407479446957155u);
}

TEST_F(PathfinderTest, TheWalkerHeedsLevelsChangedAfterTheMapIsMade)
{
    map.finish();
    Tile& tile = map.tile(6, 5);
    // The tile's record as it stands, at the map's level 2.
    getWorld().setSerializerState(1, ferun::core::Version::getRunning());
    ferun::core::Packet record;
    tile.serialize(record);
    PathParameters request(&map.tile(5, 5), &tile, nullptr);
    request.maxLevelDifference = 2;
    const std::vector<std::pair<int, int>> step{{5, 5}, {6, 5}};
    EXPECT_EQ(route(pathfinder().findPath(request)), step);

    // Raised out of reach of every tile around it: no route, and no tile nearer than the start.
    tile.setLevel(4);
    EXPECT_TRUE(pathfinder().findPath(request).isEmpty());
    // A decoded record brings it back down.
    tile.deserialize(record);
    ASSERT_TRUE(record.isValid());
    EXPECT_EQ(tile.getLevel(), 2u);
    EXPECT_EQ(route(pathfinder().findPath(request)), step);
}

TEST_F(PathfinderTest, AUnitsRoutesOverAVariedMapStayTheSame)
{
    // Water, hills, cliffs, forests, wire weed, gravity waves, an armed guard's zone of control, an
    // unarmed enemy, an ally and a transport: each tile's step cost comes from the unit's rules.
    // The routes, their costs, movement and turns, of many pairs and limits are pinned by one
    // fingerprint, in three rounds: a plain walker, then slowed by a trait, amphibious and armed,
    // then flying.
    Player& player = map.addPlayer("Testers");
    Player& enemy = map.addPlayer("Testers");
    paintVariedMap(7, 9, 7, 11);
    map.addFeature(7, 7, "GravityWaves");
    map.setLevel(3, 5, 1);
    map.addUnit(3, 5, player, "Transport", {"Skimmer"});
    map.setLevel(9, 4, 2);
    Unit& guard = map.addUnit(9, 4, enemy, "Trooper");
    arm(guard, "Rifle");
    map.setLevel(4, 8, 2);
    map.addUnit(4, 8, enemy, "Trooper");
    map.setLevel(11, 8, 2);
    map.addUnit(11, 8, player, "Trooper");
    map.setLevel(2, 2, 2);
    Unit& trooper = addWalker(2, 2, player);
    map.finish();
    getWorld().setControlledPlayer(&player);

    std::vector<Tile*> inner;
    getWorld().getTileManager().forEach([&inner](Tile& tile) {
        if (!tile.isOnMapEdge()) {
            inner.push_back(&tile);
        }
    });
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    const auto bits = [](float value) {
        std::uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        return static_cast<std::uint64_t>(word);
    };
    const std::uint32_t turnLimits[] = {PathParameters::noLimit, 0, 1, 3};
    std::size_t searches = 0;
    std::size_t found = 0;
    std::size_t ended = 0;
    const auto walkAll = [&] {
        for (std::size_t from = 0; from < inner.size(); from += 3) {
            Tile& start = *inner[from];
            if (start.getUnit() != nullptr && start.getUnit() != &trooper) {
                continue;
            }
            trooper.getTile().setUnit(nullptr);
            trooper.setTile(&start);
            start.setUnit(&trooper);
            for (std::size_t to = from % 7; to < inner.size(); to += 7) {
                trooper.setMovement(searches % 5 == 4 ? 2.5 : trooper.getMovementMax());
                PathParameters request(&start, inner[to], &trooper);
                request.maxTurns = turnLimits[searches % 4];
                request.maxSteps = searches % 9 == 8 ? 5 : PathParameters::noLimit;
                request.penalizeWireWeed = searches % 2 == 0;
                request.useControlledPlayerView = searches % 3 == 0;
                request.stopAtZoneOfControl = searches % 6 == 1;
                const Path& path = pathfinder().findPath(request);
                for (const PathNode* node : path.nodes) {
                    add(node->tile->getID());
                    add(bits(node->cost));
                    add(bits(node->movementLeft));
                    add(node->turns << 16 | node->steps);
                }
                add(path.stopNode != nullptr ? path.stopNode->tile->getID() : 0xFFFFFFFEu);
                add((path.attackTarget != nullptr ? 1u : 0u) | (path.captureTarget != nullptr ? 2u : 0u) |
                    (path.endsWithAction ? 4u : 0u));
                add(0xFFFFFFFFu);
                found += path.getLastTile() == inner[to] ? 1 : 0;
                ended += path.endsWithAction ? 1 : 0;
                ++searches;
            }
        }
    };
    walkAll();
    map.addTrait(trooper, "Mire");
    map.addTrait(trooper, "Amphibious");
    arm(trooper, "Rifle");
    walkAll();
    map.addTrait(trooper, "Flyer");
    walkAll();
    EXPECT_GT(found, searches / 3) << "most goals are reachable";
    EXPECT_LT(found, searches) << "some are not: the fallback and the limits are in play";
    EXPECT_GT(ended, 0u) << "some searches end where the unit can attack";
    EXPECT_EQ(hash, 6993065480510276193u);
}

namespace {

// A bog slows the tiles around it, a thicket slows amphibious units alone, and a woodsman finds
// forests easy: tiles whose cost every unit shares, a tile whose cost rests on the unit, and a
// unit whose own modifiers rest on the tile.
class PathfinderCostTest : public PathMapFixture {
protected:
    PathfinderCostTest() : PathMapFixture(&writeTypes) {}

    static void writeTypes(const DataDirectory& directory)
    {
        directory.write("Features/Bog.xml", R"(<feature category="None">
	<areas><area affects="Tile" radius="1" excludeRadius="0"><modifiers><modifier><effects><movementCost add="2"/></effects></modifier></modifiers></area></areas>
</feature>)");
        directory.write("Features/Thicket.xml", R"(<feature category="None">
	<modifiers><modifier><conditions><unit><trait name="Amphibious"/></unit></conditions><effects><movementCost add="2"/></effects></modifier></modifiers>
</feature>)");
        directory.write("Traits/Woodsman.xml", R"(<trait category="Buff">
	<modifiers><modifier><conditions><tile><feature name="Forest"/></tile></conditions><effects><movementCost add="-1"/></effects></modifier></modifiers>
</trait>)");
    }

    void removeFeature(Feature& feature) const { getWorld().getFeatureManager().take(feature.getID()); }
};

// The tiles of a path by id.
std::vector<std::uint32_t> pathTileIds(const Path& path)
{
    std::vector<std::uint32_t> ids;
    for (const PathNode* node : path.nodes) {
        ids.push_back(node->tile->getID());
    }
    return ids;
}

} // namespace

TEST_F(PathfinderCostTest, CostsKeptBetweenSearchesFollowEveryChangeOfFeaturesAreasTraitsAndLevels)
{
    Player& player = map.addPlayer("Testers");
    Unit& trooper = addWalker(4, 5, player);
    map.finish();
    getWorld().setControlledPlayer(&player);
    Pathfinder& kept = getWorld().getPathfinder();
    Tile& east = map.tile(5, 5);
    Tile& west = map.tile(3, 5);
    struct Look {
        float east;
        float west;
        std::vector<std::uint32_t> route;
    };
    // What one step east and one step west cost (-1 where the step cannot be made) and the
    // route to (8, 5), four tiles east.
    const auto look = [&](Pathfinder& pathfinder) {
        const auto step = [&](Tile& to) {
            PathParameters request(&trooper.getTile(), &to, &trooper);
            const Path& path = pathfinder.findPath(request);
            return !path.isEmpty() && path.getLastTile() == &to ? path.nodes.back()->cost : -1.0f;
        };
        PathParameters request(&trooper.getTile(), &map.tile(8, 5), &trooper);
        request.maxSteps = PathParameters::noLimit;
        return Look{step(east), step(west), pathTileIds(pathfinder.findPath(request))};
    };
    Feature* forest = nullptr;
    Feature* bog = nullptr;
    Feature* thicket = nullptr;
    // Each change between two searches, what the steps then cost and whether the route goes
    // through the tile east (-1: two routes cost the same).
    const struct {
        const char* change;
        std::function<void()> apply;
        float east;
        float west;
        int throughEast;
    } changes[] = {
        {"nothing yet", [] {}, 1.0f, 1.0f, 1},
        {"a forest east", [&] { forest = &map.addFeature(5, 5, "Forest"); }, 2.0f, 1.0f, -1},
        {"a bog beyond the tile west", [&] { bog = &map.addFeature(2, 5, "Bog"); }, 2.0f, 3.0f, -1},
        {"the forest gone", [&] { removeFeature(*forest); }, 1.0f, 3.0f, 1},
        {"the bog turned forest",
         [&] { bog->setType(&getWorld().getFeatureTypeManager().get("Forest"), nullptr); }, 1.0f, 1.0f, 1},
        {"a bog beside the tile east", [&] { bog = &map.addFeature(5, 6, "Bog"); }, 3.0f, 1.0f, 0},
        {"that bog gone", [&] { removeFeature(*bog); }, 1.0f, 1.0f, 1},
        {"a thicket east", [&] { thicket = &map.addFeature(5, 5, "Thicket"); }, 1.0f, 1.0f, 1},
        {"the unit amphibious", [&] { map.addTrait(trooper, "Amphibious"); }, 3.0f, 1.0f, 0},
        {"a forest west", [&] { map.addFeature(3, 5, "Forest"); }, 3.0f, 2.0f, 0},
        {"the unit a woodsman", [&] { map.addTrait(trooper, "Woodsman"); }, 3.0f, 1.0f, 0},
        {"a mire on the tile east",
         [&] {
             east.getTraits().add(
                 std::make_unique<Trait>(getWorld(), getWorld().getTraitTypeManager().get("Mire"), &player));
         },
         4.0f, 1.0f, 0},
        {"the tile east a cliff", [&] { east.setLevel(4); }, -1.0f, 1.0f, 0},
        {"the tile east level again, its thicket gone",
         [&] {
             east.setLevel(2);
             removeFeature(*thicket);
         },
         2.0f, 1.0f, -1},
    };
    std::vector<std::uint32_t> previous;
    for (const auto& change : changes) {
        change.apply();
        const Look seen = look(kept);
        // A pathfinder that has kept nothing yet.
        Pathfinder fresh(getWorld());
        fresh.initialize();
        const Look anew = look(fresh);
        EXPECT_EQ(seen.east, change.east) << change.change;
        EXPECT_EQ(seen.west, change.west) << change.change;
        EXPECT_EQ(seen.east, anew.east) << change.change;
        EXPECT_EQ(seen.west, anew.west) << change.change;
        EXPECT_EQ(seen.route, anew.route) << change.change;
        if (change.throughEast >= 0) {
            const bool through = std::find(seen.route.begin(), seen.route.end(), east.getID()) != seen.route.end();
            EXPECT_EQ(through, change.throughEast == 1) << change.change;
        }
        EXPECT_EQ(seen.east, change.east < 0.0f ? -1.0f : std::min(4.0, east.getMovementCost(trooper)))
            << change.change << ": the search's step costs what the tile's own fold gives";
    }
}

TEST_F(PathfinderCostTest, PathfindersOnSeveralThreadsKeepTheSameCosts)
{
    Player& player = map.addPlayer("Testers");
    for (int column = 2; column < 14; column += 2) {
        map.addFeature(column, 3 + column % 5, column % 4 == 0 ? "Bog" : "Thicket");
        map.addFeature(column + 1, 7, "Forest");
    }
    map.setLevel(7, 5, 4);
    Unit& trooper = addWalker(2, 2, player);
    map.addTrait(trooper, "Amphibious");
    map.finish();
    getWorld().setControlledPlayer(&player);
    std::vector<Tile*> goals;
    getWorld().getTileManager().forEach([&goals](Tile& tile) {
        if (!tile.isOnMapEdge()) {
            goals.push_back(&tile);
        }
    });
    const auto searchAll = [&](Pathfinder& pathfinder) {
        std::vector<std::pair<std::vector<std::uint32_t>, float>> routes;
        for (Tile* goal : goals) {
            PathParameters request(&trooper.getTile(), goal, &trooper);
            request.maxSteps = PathParameters::noLimit;
            const Path& path = pathfinder.findPath(request);
            routes.emplace_back(pathTileIds(path), path.isEmpty() ? -1.0f : path.nodes.back()->cost);
        }
        return routes;
    };
    Pathfinder reference(getWorld());
    reference.initialize();
    const auto expected = searchAll(reference);
    std::vector<std::vector<std::pair<std::vector<std::uint32_t>, float>>> results(
        2 * std::min<std::size_t>(4, getWorld().getPathfinders().size()));
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < results.size() / 2; ++index) {
        // Twice each: first while the pathfinder keeps the tiles' costs, then from what it kept.
        threads.emplace_back([&, index] {
            Pathfinder& pathfinder = *getWorld().getPathfinders()[index];
            results[2 * index] = searchAll(pathfinder);
            results[2 * index + 1] = searchAll(pathfinder);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(result, expected);
    }
}

namespace {

// Mud that makes a step cost a quarter of a point: with it a route's totals can fall, and the search
// must run until the goal leaves the open list.
class SettledGoalTest : public PathMapFixture {
protected:
    SettledGoalTest() : PathMapFixture(&writeTypes) {}

    static void writeTypes(const DataDirectory& directory)
    {
        directory.write("Features/Mud.xml", R"(<feature category="None">
	<modifiers><modifier><effects><movementCost add="-0.75"/></effects></modifier></modifiers>
</feature>)");
    }

    // Everything of a path the callers read: tiles, costs, movement, turns and steps, the stop
    // node, the targets and whether it ends with an action.
    static std::vector<std::uint64_t> describePath(const Path& path)
    {
        std::vector<std::uint64_t> words;
        for (const PathNode* node : path.nodes) {
            std::uint32_t cost = 0;
            std::uint32_t movement = 0;
            std::memcpy(&cost, &node->cost, sizeof cost);
            std::memcpy(&movement, &node->movementLeft, sizeof movement);
            words.push_back(node->tile->getID());
            words.push_back(static_cast<std::uint64_t>(cost) << 32 | movement);
            words.push_back(static_cast<std::uint64_t>(node->turns) << 32 | node->steps);
        }
        words.push_back(path.stopNode != nullptr ? path.stopNode->tile->getID() : 0xFFFFFFFFu);
        words.push_back((path.attackTarget != nullptr ? 1u : 0u) | (path.captureTarget != nullptr ? 2u : 0u) |
                        (path.endsWithAction ? 4u : 0u));
        return words;
    }

    // The varied map of the comparisons: hills, water and cliffs, a transport, two enemy troopers
    // (one armed) and the player's walker, with the inner tiles high enough to stand on.
    struct VariedGround {
        Player& player;
        Unit& trooper;
        std::vector<Tile*> inner;
    };
    VariedGround makeVariedGround()
    {
        Player& player = map.addPlayer("Testers");
        Player& enemy = map.addPlayer("Testers");
        paintVariedMap(5, 11, 8, 13);
        map.setLevel(3, 5, 1);
        map.addUnit(3, 5, player, "Transport", {"Skimmer"});
        map.setLevel(9, 4, 2);
        Unit& guard = map.addUnit(9, 4, enemy, "Trooper");
        arm(guard, "Rifle");
        map.setLevel(4, 8, 2);
        map.addUnit(4, 8, enemy, "Trooper");
        map.setLevel(2, 2, 2);
        Unit& trooper = addWalker(2, 2, player);
        map.finish();
        getWorld().setControlledPlayer(&player);
        VariedGround ground{player, trooper, {}};
        getWorld().getTileManager().forEach([&ground](Tile& tile) {
            if (!tile.isOnMapEdge() && tile.getLevel() >= 2) {
                ground.inner.push_back(&tile);
            }
        });
        return ground;
    }
};

} // namespace

TEST_F(SettledGoalTest, EndingAtASettledGoalGivesTheRoutesOfTheFullSearch)
{
    // Each search runs twice, ending at a settled goal and running until the goal leaves the
    // list, over many pairs, turn and step limits, movement left and units' rules: the walker
    // without a unit, a walker, one slowed by a trait, amphibious and armed, a flyer, and last a
    // walker on a map with mud.
    const VariedGround ground = makeVariedGround();
    Player& player = ground.player;
    Unit& trooper = ground.trooper;
    const std::vector<Tile*>& inner = ground.inner;
    Pathfinder& pathfinder = getWorld().getPathfinder();
    const std::uint32_t turnLimits[] = {PathParameters::noLimit, 0, 1, 2, 5};
    const std::uint32_t stepLimits[] = {PathParameters::noLimit, PathParameters::noLimit, 4, 9};
    const double movements[] = {4.0, 4.0, 2.0, 1.0, 0.0, 2.5};
    std::size_t searches = 0;
    // Runs the round's searches; the number that ended at a settled goal.
    const auto compareAll = [&](const char* round, bool withUnit) -> std::size_t {
        std::size_t settled = 0;
        for (std::size_t from = 0; from < inner.size(); from += 5) {
            Tile& start = *inner[from];
            if (start.getUnit() != nullptr && start.getUnit() != &trooper) {
                continue;
            }
            trooper.getTile().setUnit(nullptr);
            trooper.setTile(&start);
            start.setUnit(&trooper);
            for (std::size_t to = from % 3; to < inner.size(); to += 3) {
                trooper.setMovement(movements[searches % std::size(movements)]);
                PathParameters request(&start, inner[to], withUnit ? &trooper : nullptr);
                request.maxTurns = turnLimits[searches % std::size(turnLimits)];
                request.maxSteps = stepLimits[searches % std::size(stepLimits)];
                request.maxLevelDifference = 2;
                request.penalizeWireWeed = searches % 2 == 0;
                request.stopAtZoneOfControl = searches % 3 == 1;
                ++searches;
                pathfinder.setStopAtSettledGoal(true);
                const std::vector<std::uint64_t> early = describePath(pathfinder.findPath(request));
                settled += pathfinder.endedAtSettledGoal() ? 1 : 0;
                pathfinder.setStopAtSettledGoal(false);
                const std::vector<std::uint64_t> full = describePath(pathfinder.findPath(request));
                EXPECT_FALSE(pathfinder.endedAtSettledGoal());
                EXPECT_EQ(early, full) << round << " from " << start.getID() << " to " << inner[to]->getID()
                                       << ", turns " << request.maxTurns << ", steps " << request.maxSteps
                                       << ", movement " << trooper.getMovement();
                if (early != full) {
                    return settled;
                }
            }
        }
        pathfinder.setStopAtSettledGoal(true);
        return settled;
    };
    EXPECT_GT(compareAll("without a unit", false), 100u);
    EXPECT_GT(compareAll("walker", true), 100u);
    map.addTrait(trooper, "Mire");
    map.addTrait(trooper, "Amphibious");
    arm(trooper, "Rifle");
    compareAll("slowed, amphibious and armed", true);
    map.addTrait(trooper, "Flyer");
    EXPECT_GT(compareAll("flyer", true), 100u);

    Unit& walker = addWalker(13, 9, player);
    for (int row = 1; row < 11; ++row) {
        for (int column = 1 + row % 3; column < 15; column += 3) {
            map.addFeature(column, row, "Mud");
        }
    }
    std::size_t muddy = 0;
    for (Tile* start : inner) {
        if (start->getUnit() != nullptr) {
            continue;
        }
        walker.getTile().setUnit(nullptr);
        walker.setTile(start);
        start->setUnit(&walker);
        for (std::size_t to = start->getID() % 7; to < inner.size(); to += 7) {
            walker.setMovement(walker.getMovementMax());
            PathParameters request(start, inner[to], &walker);
            pathfinder.setStopAtSettledGoal(true);
            const std::vector<std::uint64_t> early = describePath(pathfinder.findPath(request));
            EXPECT_FALSE(pathfinder.endedAtSettledGoal()) << "a step through mud costs less than 1";
            pathfinder.setStopAtSettledGoal(false);
            ASSERT_EQ(early, describePath(pathfinder.findPath(request)));
            ++muddy;
        }
    }
    pathfinder.setStopAtSettledGoal(true);
    EXPECT_GT(muddy, 100u);
}

TEST_F(SettledGoalTest, AFewMuddyTilesGiveTheRoutesOfTheFullSearchFromAFreshPathfinder)
{
    // A pathfinder that has weighed no tile yet, as after a load, searches with the shortcuts
    // until it meets a step through mud; each search from a fresh one must still give the full
    // search's route, whether it met the mud early, late or only among the steps ahead of a
    // settled goal. Searches that never come near the mud end at a settled goal.
    Player& player = map.addPlayer("Testers");
    paintVariedMap(5, 11, 8, 13);
    for (const auto& [column, row] : {std::pair{4, 3}, {9, 6}, {6, 9}, {12, 4}, {11, 10}}) {
        map.addFeature(column, row, "Mud");
    }
    Unit& walker = addWalker(2, 2, player);
    map.finish();
    getWorld().setControlledPlayer(&player);
    std::vector<Tile*> inner;
    getWorld().getTileManager().forEach([&inner](Tile& tile) {
        if (!tile.isOnMapEdge() && tile.getLevel() >= 2) {
            inner.push_back(&tile);
        }
    });
    const std::uint32_t turnLimits[] = {PathParameters::noLimit, 0, 1, 3};
    Pathfinder fresh(getWorld());
    Pathfinder& full = getWorld().getPathfinder();
    full.setStopAtSettledGoal(false);
    std::size_t searches = 0;
    std::size_t settled = 0;
    std::size_t unsettled = 0;
    for (std::size_t from = 0; from < inner.size(); from += 4) {
        Tile& start = *inner[from];
        if (start.getUnit() != nullptr && start.getUnit() != &walker) {
            continue;
        }
        walker.getTile().setUnit(nullptr);
        walker.setTile(&start);
        start.setUnit(&walker);
        for (std::size_t to = from % 5; to < inner.size(); to += 5) {
            walker.setMovement(searches % 3 == 0 ? 1.0 : walker.getMovementMax());
            PathParameters request(&start, inner[to], &walker);
            request.maxTurns = turnLimits[searches % std::size(turnLimits)];
            ++searches;
            fresh.initialize();
            const std::vector<std::uint64_t> early = describePath(fresh.findPath(request));
            (fresh.endedAtSettledGoal() ? settled : unsettled) += 1;
            // Again from what the first search left: the mud it met, if any.
            ASSERT_EQ(early, describePath(fresh.findPath(request)))
                << "from " << start.getID() << " to " << inner[to]->getID() << ", again";
            ASSERT_EQ(early, describePath(full.findPath(request)))
                << "from " << start.getID() << " to " << inner[to]->getID() << ", turns " << request.maxTurns
                << ", movement " << walker.getMovement();
        }
    }
    full.setStopAtSettledGoal(true);
    EXPECT_GT(settled, 50u);
    EXPECT_GT(unsettled, 50u);
}

TEST_F(SettledGoalTest, ASearchGoingOnFromAShorterOneGivesTheFreshSearchsPath)
{
    // A unit's move checks a few turns ahead and then plans the whole way: the plan goes on from
    // the check's search. Over many pairs, turn limits, movement left and units' rules (a walker,
    // one slowed, amphibious and armed, a flyer, a walker among muddy tiles), the search held and
    // asked again for more turns and to stop in zones of control ends on the fresh search's path.
    const VariedGround ground = makeVariedGround();
    Player& player = ground.player;
    Unit& trooper = ground.trooper;
    const std::vector<Tile*>& inner = ground.inner;
    Pathfinder& pathfinder = getWorld().getPathfinder();
    const std::uint32_t shortLimits[] = {0, 1, 2, 5, 8};
    const std::uint32_t longLimits[] = {PathParameters::noLimit, PathParameters::noLimit, 3};
    const double movements[] = {4.0, 4.0, 2.0, 1.0, 2.5};
    std::size_t searches = 0;
    std::size_t continued = 0;
    std::size_t wentFurther = 0;
    const auto compareAll = [&](const char* round, Unit& unit, std::size_t stride) {
        for (std::size_t from = 0; from < inner.size(); from += stride) {
            Tile& start = *inner[from];
            if (start.getUnit() != nullptr && start.getUnit() != &unit) {
                continue;
            }
            unit.getTile().setUnit(nullptr);
            unit.setTile(&start);
            start.setUnit(&unit);
            for (std::size_t to = from % 3; to < inner.size(); to += 3) {
                unit.setMovement(movements[searches % std::size(movements)]);
                PathParameters check(&start, inner[to], &unit);
                check.maxTurns = shortLimits[searches % std::size(shortLimits)];
                check.maxSteps = PathParameters::noLimit;
                check.penalizeWireWeed = searches % 2 == 0;
                PathParameters plan = check;
                plan.maxTurns = std::max(check.maxTurns, longLimits[searches % std::size(longLimits)]);
                plan.stopAtZoneOfControl = true;
                ++searches;
                const std::vector<std::uint64_t> checked = describePath(pathfinder.findPath(check));
                pathfinder.holdLastSearch();
                const std::vector<std::uint64_t> goneOn = describePath(pathfinder.findPath(plan));
                continued += pathfinder.continuedLastSearch() ? 1 : 0;
                wentFurther += goneOn.size() > checked.size() ? 1 : 0;
                const std::vector<std::uint64_t> fresh = describePath(pathfinder.findPath(plan));
                EXPECT_FALSE(pathfinder.continuedLastSearch()) << "not held";
                ASSERT_EQ(goneOn, fresh) << round << " from " << start.getID() << " to " << inner[to]->getID()
                                         << ", turns " << check.maxTurns << " then " << plan.maxTurns
                                         << ", movement " << unit.getMovement();
            }
        }
    };
    compareAll("walker", trooper, 5);
    EXPECT_EQ(continued, searches) << "every plan asks what its check asked";
    EXPECT_GT(wentFurther, 50u) << "many checks stopped at their limit and the plans went on";
    map.addTrait(trooper, "Mire");
    map.addTrait(trooper, "Amphibious");
    arm(trooper, "Rifle");
    compareAll("slowed, amphibious and armed", trooper, 5);
    map.addTrait(trooper, "Flyer");
    compareAll("flyer", trooper, 5);
    Unit& walker = addWalker(13, 9, player);
    for (int row = 1; row < 11; ++row) {
        for (int column = 1 + row % 3; column < 15; column += 3) {
            map.addFeature(column, row, "Mud");
        }
    }
    compareAll("walker among mud", walker, 7);
    EXPECT_GT(searches, 1000u);
}

TEST_F(SettledGoalTest, OnlyTheNextSearchAskingTheSameGoesOnFromAHeldOne)
{
    Player& player = map.addPlayer("Testers");
    map.setLevel(2, 2, 2);
    Unit& trooper = addWalker(2, 2, player);
    Unit& other = addWalker(6, 6, player);
    map.finish();
    Pathfinder& pathfinder = getWorld().getPathfinder();
    Tile& start = trooper.getTile();
    Tile& goal = map.tile(13, 9);
    PathParameters check(&start, &goal, &trooper);
    check.maxTurns = 0;
    check.maxSteps = PathParameters::noLimit;
    const struct {
        const char* what;
        std::function<void(PathParameters&)> change;
        bool continues;
    } cases[] = {
        {"the same for more turns", [](PathParameters& plan) { plan.maxTurns = PathParameters::noLimit; }, true},
        {"the same for as many turns", [](PathParameters&) {}, true},
        {"fewer turns", [](PathParameters& plan) { plan.maxTurns = 0; plan.maxSteps = 3; }, false},
        {"another goal", [&](PathParameters& plan) { plan.goal = &map.tile(12, 9); }, false},
        {"another unit", [&](PathParameters& plan) { plan.unit = &other; }, false},
        {"without wire weed's penalty", [](PathParameters& plan) { plan.penalizeWireWeed = false; }, false},
        {"movement spent", [&](PathParameters&) { trooper.setMovement(1.0); }, false},
        {"a feature added", [&](PathParameters&) { map.addFeature(8, 6, "Forest"); }, false},
    };
    for (const auto& entry : cases) {
        trooper.setMovement(trooper.getMovementMax());
        pathfinder.findPath(check);
        pathfinder.holdLastSearch();
        PathParameters plan = check;
        entry.change(plan);
        const std::vector<std::uint64_t> path = describePath(pathfinder.findPath(plan));
        EXPECT_EQ(pathfinder.continuedLastSearch(), entry.continues) << entry.what;
        EXPECT_EQ(path, describePath(pathfinder.findPath(plan))) << entry.what;
    }
    // A search between the hold and the plan takes the hold with it, even one that asks nothing.
    pathfinder.findPath(check);
    pathfinder.holdLastSearch();
    PathParameters walker(&start, &goal, nullptr);
    pathfinder.findPath(walker);
    PathParameters plan = check;
    plan.maxTurns = PathParameters::noLimit;
    pathfinder.findPath(plan);
    EXPECT_FALSE(pathfinder.continuedLastSearch());
}
