#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;
using ferun::core::Vector;

namespace {

class GridTest : public testing::Test {
protected:
    GridTest() : world(TestMap::makeWorld(data)), map(world->get(), 14, 12)
    {
        map.finish();
    }

    TileManager& tiles() const { return world->get().getTileManager(); }

    // Everything a plain breadth-first search over non-edge tiles finds within the range, in
    // the order the range cache must list it.
    std::vector<Tile*> referenceRange(Tile& centre, std::uint32_t range) const
    {
        std::map<const Tile*, std::uint32_t> steps{{&centre, 0}};
        std::deque<Tile*> queue{&centre};
        std::vector<Tile*> found;
        while (!queue.empty()) {
            Tile* tile = queue.front();
            queue.pop_front();
            for (int slot = 0; slot < 6; ++slot) {
                Tile* next = tile->getNeighbor(static_cast<TileNeighbor>(slot));
                if (next == nullptr || next->isOnMapEdge() || steps.count(next) != 0) {
                    continue;
                }
                steps[next] = steps[tile] + 1;
                if (steps[next] <= range) {
                    queue.push_back(next);
                    found.push_back(next);
                }
            }
        }
        return found;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
};

std::pair<float, float> at(const Tile* tile)
{
    return tile == nullptr ? std::pair{-1.0f, -1.0f} : std::pair{tile->getGridPosition().x, tile->getGridPosition().y};
}

} // namespace

TEST_F(GridTest, NeighbourSlotsRunCounterClockwiseFromEastOnEvenAndOddRows)
{
    using Slots = std::vector<std::pair<float, float>>;
    const auto neighbours = [this](int column, int row) {
        Slots slots;
        for (int slot = 0; slot < 6; ++slot) {
            slots.push_back(at(map.tile(column, row).getNeighbor(static_cast<TileNeighbor>(slot))));
        }
        return slots;
    };
    EXPECT_EQ(neighbours(5, 4), (Slots{{6, 4}, {5, 5}, {4, 5}, {4, 4}, {4, 3}, {5, 3}}));
    EXPECT_EQ(neighbours(5, 5), (Slots{{6, 5}, {6, 6}, {5, 6}, {4, 5}, {5, 4}, {6, 4}}));
    // The outermost tiles have empty slots towards the outside.
    EXPECT_EQ(map.tile(0, 0).getNeighbor(TileNeighbor::West), nullptr);
    EXPECT_EQ(map.tile(0, 0).getNeighbor(TileNeighbor::SouthEast), nullptr);
    for (int slot = 0; slot < 6; ++slot) {
        const auto d = static_cast<TileNeighbor>(slot);
        EXPECT_EQ(map.tile(5, 5).getNeighbor(d)->getNeighbor(getOpposite(d)), &map.tile(5, 5)) << slot;
        EXPECT_EQ(map.tile(5, 5).getDistance(*map.tile(5, 5).getNeighbor(d)), 1u);
    }
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([this] { map.tile(5, 5).getNeighbor(static_cast<TileNeighbor>(6)); }), "Assertion \"(unsigned int) neighbor < neighbors.size()\" failed."));
}

TEST_F(GridTest, PositionsIdsAndTextForms)
{
    EXPECT_EQ(map.tile(0, 0).getPosition(), Vector(128, 111, 0, 1));
    EXPECT_EQ(map.tile(0, 1).getPosition(), Vector(256, 333, 0, 1));
    EXPECT_EQ(map.tile(3, 5).getPosition(), Vector(1024, 1221, 0, 1));
    EXPECT_EQ(map.tile(3, 5).getID(), 14u * 5 + 3);
    EXPECT_EQ(map.tile(3, 5).getCoordinatesText(), "(3, 5)");
    EXPECT_EQ(map.tile(3, 5).getPositionKey(), "X3Y5");
    EXPECT_TRUE(map.tile(0, 4).isOnMapEdge());
    EXPECT_TRUE(map.tile(13, 4).isOnMapEdge());
    EXPECT_TRUE(map.tile(4, 11).isOnMapEdge());
    EXPECT_FALSE(map.tile(1, 1).isOnMapEdge());
    EXPECT_EQ(map.tile(1, 5).getDistanceToMapEdge(), 1u);
    EXPECT_EQ(map.tile(6, 5).getDistanceToMapEdge(), 5u);
    EXPECT_EQ(tiles().getTile(Vector(14, 0)), nullptr);
    EXPECT_EQ(tiles().getTile(Vector(-1, 3)), nullptr);
    EXPECT_EQ(tiles().getTile(Vector(2, 3)), &map.tile(2, 3));

    map.tile(4, 4).setToken("Altar");
    EXPECT_EQ(&tiles().getByToken("Altar"), &map.tile(4, 4));
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([this] { tiles().getByToken("Nowhere"); }), "No tile with token \"Nowhere\"."));
}

TEST_F(GridTest, HexDistances)
{
    const struct {
        int c1, r1, c2, r2;
        std::uint32_t distance;
    } cases[] = {{2, 2, 2, 3, 1}, {2, 2, 3, 3, 2}, {5, 5, 6, 6, 1}, {0, 0, 0, 2, 2}, {0, 0, 3, 0, 3},
                 {3, 3, 3, 3, 0}, {1, 1, 6, 9, 9}, {10, 2, 2, 8, 11}};
    for (const auto& c : cases) {
        EXPECT_EQ(map.tile(c.c1, c.r1).getDistance(map.tile(c.c2, c.r2)), c.distance) << c.c1 << "," << c.r1;
        EXPECT_EQ(map.tile(c.c2, c.r2).getDistance(map.tile(c.c1, c.r1)), c.distance) << "symmetric";
    }
}

TEST_F(GridTest, PointsFindTheHexTheyLieIn)
{
    for (const auto& [column, row] : {std::pair{5, 4}, std::pair{5, 5}, std::pair{2, 7}}) {
        const Tile& tile = map.tile(column, row);
        const Vector centre = tile.getPosition();
        for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, std::pair{99.0f, 0.0f}, std::pair{-70.0f, 70.0f},
                                    std::pair{0.0f, -100.0f}, std::pair{60.0f, 80.0f}}) {
            EXPECT_EQ(tiles().getTileAt(Vector(centre.x + dx, centre.y + dy)), &tile) << column << "," << row;
        }
        // 10 units beyond the middle of the upper-right edge (corner 1 to corner 2).
        const Vector middle = (tileCorners[1] + tileCorners[2]) * 0.5f;
        const Vector outward = middle / middle.getLength() * (middle.getLength() + 10.0f);
        EXPECT_EQ(tiles().getTileAt(Vector(centre.x + outward.x, centre.y + outward.y)),
                  tile.getNeighbor(TileNeighbor::NorthEast))
            << column << "," << row;
    }
    EXPECT_EQ(tiles().getTileAt(Vector(300, 0)), nullptr);
    EXPECT_EQ(tiles().getTileAt(Vector(-5, 200)), nullptr);
    EXPECT_EQ(tiles().getTileAt(Vector(14 * 256 + 200, 300)), nullptr);
    EXPECT_EQ(tiles().getTileAt(Vector(300, 12 * 222 + 50)), nullptr);
}

TEST_F(GridTest, RangeListsMatchAPlainSearchAndNeverListEdgeTiles)
{
    for (const auto& [column, row] : {std::pair{1, 1}, std::pair{6, 5}, std::pair{2, 9}, std::pair{12, 10}}) {
        Tile& centre = map.tile(column, row);
        for (std::uint32_t range = 0; range <= 12; ++range) {
            const std::vector<Tile*> listed = centre.getTilesInRange(range, 0);
            EXPECT_EQ(listed, referenceRange(centre, range)) << column << "," << row << " range " << range;
            EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [](const Tile* t) { return t->isOnMapEdge(); }));
            EXPECT_EQ(centre.getTilesInRange(range, 0), listed) << "the same answer twice";
        }
    }
    Tile& centre = map.tile(6, 5);
    EXPECT_TRUE(centre.getTilesInRange(0, 0).empty());
    EXPECT_EQ(centre.getTilesInRangeWithSelf(0, -1), std::vector<Tile*>{&centre});
    const std::vector<Tile*> ring = centre.getTilesInRange(2, 1);
    EXPECT_EQ(ring.size(), 12u);
    EXPECT_TRUE(std::all_of(ring.begin(), ring.end(), [&centre](const Tile* t) { return centre.getDistance(*t) == 2; }));
    const std::vector<Tile*> withSelf = centre.getTilesInRangeWithSelf(1, -1);
    EXPECT_EQ(withSelf.size(), 7u);
    EXPECT_EQ(withSelf.back(), &centre);
    // Two rows from the edge: only the non-edge neighbours.
    EXPECT_EQ(map.tile(1, 1).getNeighborsInRangeCached(1).size(), 3u);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&centre] { centre.getNeighborsInRangeCached(9); }), "Assertion \"neighborsInRange.size() > range\" failed."));
}

TEST_F(GridTest, NeighbourIdListsAreTheRangeCachesInTheirOrder)
{
    for (std::uint32_t id = 0; id < tiles().getAllocatedSize(); ++id) {
        const Tile* tile = tiles().find(id);
        if (tile == nullptr) {
            EXPECT_TRUE(tiles().getNeighborIDs(id, 1).empty());
            continue;
        }
        for (std::uint32_t range = 0; range <= TileManager::neighborIDReach; ++range) {
            std::vector<std::uint32_t> cached;
            for (const Tile* near : tile->getNeighborsInRangeCached(range)) {
                cached.push_back(near->getID());
            }
            const std::span<const std::uint32_t> ids = tiles().getNeighborIDs(id, range);
            EXPECT_EQ(std::vector<std::uint32_t>(ids.begin(), ids.end()), cached) << id << " range " << range;
        }
    }
    // Beyond the reach and past the slots nothing is listed, rather than another tile's ids.
    EXPECT_TRUE(tiles().getNeighborIDs(0, TileManager::neighborIDReach + 1).empty());
    EXPECT_TRUE(tiles().getNeighborIDs(static_cast<std::uint32_t>(tiles().getAllocatedSize()), 1).empty());
}

TEST_F(GridTest, OccupancyFollowsUnitsArrivingMovingAndLeaving)
{
    World& game = world->get();
    Player& player = map.addPlayer();
    const auto expectKept = [this, &game](const std::string& step) {
        const std::vector<std::uint8_t>& kept = tiles().getOccupancy();
        const std::vector<std::uint8_t> counted = TestMap::countOccupancy(game);
        ASSERT_EQ(kept.size(), counted.size()) << step;
        const auto differ = std::mismatch(kept.begin(), kept.end(), counted.begin());
        EXPECT_TRUE(differ.first == kept.end()) << step << ": tile " << differ.first - kept.begin() << " keeps "
                                                << int{*differ.first} << ", counted " << int{*differ.second};
        // The computer players' move scores read the occupants by id instead of the tiles.
        const std::vector<const Unit*>& occupants = tiles().getOccupants();
        ASSERT_EQ(occupants.size(), tiles().getAllocatedSize()) << step;
        tiles().forEach([&](const Tile& tile) {
            EXPECT_EQ(occupants[tile.getID()], tile.getUnit()) << step << ": tile " << tile.getID();
        });
    };
    expectKept("no units");
    // Side by side in the middle, and on the map's corners and edges, whose neighbours lie in
    // part off the grid.
    std::vector<Unit*> units;
    for (const auto& [column, row] : {std::pair{6, 5}, std::pair{7, 5}, std::pair{6, 6}, std::pair{0, 0},
                                      std::pair{13, 11}, std::pair{0, 7}, std::pair{13, 4}, std::pair{5, 0}}) {
        units.push_back(&map.addUnit(column, row, player));
        expectKept("added at " + std::to_string(column) + "," + std::to_string(row));
    }
    EXPECT_EQ(tiles().getOccupancy()[map.tile(7, 6).getID()], 3 * TileManager::occupiedNeighborUnit)
        << "three units beside it";
    EXPECT_EQ(tiles().getOccupancy()[map.tile(6, 5).getID()], 2 * TileManager::occupiedNeighborUnit + TileManager::occupiedBit)
        << "its own and two beside it";

    // Moves as units make them: off the tile, then onto the next; onto a tile beside units, back
    // beside itself, and along the edge.
    const auto move = [](Unit& unit, Tile& to) {
        unit.getTile().setUnit(nullptr);
        unit.setTile(&to);
        to.setUnit(&unit);
    };
    for (const auto& [index, column, row] : {std::tuple{0u, 7, 6}, std::tuple{0u, 6, 5}, std::tuple{1u, 8, 5},
                                             std::tuple{3u, 1, 0}, std::tuple{4u, 12, 11}, std::tuple{2u, 6, 7}}) {
        move(*units[index], map.tile(column, row));
        expectKept("moved to " + std::to_string(column) + "," + std::to_string(row));
    }
    // A unit in another's place at once, and the same unit set again.
    Unit& spare = map.addUnit(10, 8, player);
    Tile& swapped = units[1]->getTile();
    swapped.setUnit(&spare);
    expectKept("replaced");
    swapped.setUnit(&spare);
    expectKept("set again");
    swapped.setUnit(units[1]);
    map.tile(10, 8).setUnit(nullptr);
    expectKept("put back");

    // Units leaving the game clear their tiles.
    for (const std::size_t index : {0u, 3u, 5u}) {
        game.getUnitManager().take(units[index]->getID()).reset();
        expectKept("removed unit " + std::to_string(index));
    }
    // Linking the tiles again, as after loading a game, counts the units standing.
    tiles().updateTiles();
    expectKept("linked again");
    move(*units[1], map.tile(2, 2));
    expectKept("moved after linking");
}

// The kept list of outpost tiles must follow every change of the tiles' features and their
// types: a stale list would let a player go on seeing from an outpost that is gone.
TEST_F(GridTest, OutpostListFollowsFeaturesAddedRemovedAndRetyped)
{
    World& game = world->get();
    const FeatureType& outpostType = game.getFeatureTypeManager().get("Outpost");
    const FeatureType& forestType = game.getFeatureTypeManager().get("Forest");
    const auto expectListed = [this](const std::string& step) {
        std::vector<std::uint32_t> scanned;
        tiles().forEach([&scanned](const Tile& tile) {
            if (tile.getOutpost() != nullptr) {
                scanned.push_back(tile.getID());
            }
        });
        EXPECT_EQ(tiles().getOutpostTiles(), scanned) << step;
    };
    expectListed("none");
    Feature& first = map.addFeature(3, 3, "Outpost");
    expectListed("one added");
    Feature& forest = map.addFeature(10, 2, "Forest");
    Feature& second = map.addFeature(0, 11, "Outpost");
    map.addFeature(3, 3, "Forest");
    expectListed("another outpost and forests");
    forest.setType(&outpostType, nullptr);
    expectListed("a forest made an outpost");
    first.setType(&forestType, nullptr);
    expectListed("an outpost made a forest");
    second.setType(nullptr, nullptr);
    expectListed("an outpost without a type");
    second.setType(&outpostType, nullptr);
    game.getFeatureManager().take(forest.getID()).reset();
    expectListed("an outpost destroyed");
    tiles().updateTiles();
    expectListed("linked again");
    map.addFeature(13, 0, "Outpost");
    expectListed("added after linking again");
}
