#include "Brennix/Constants.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/Map/Climate.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/GeneratedWorld.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Generator/WorldGenerator.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/XMLResource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

using brennix::test::GeneratedWorld;
using brennix::test::TestWorld;
using brennix::test::fingerprint;
using brennix::world::FeatureCategory;
using brennix::world::Player;
using brennix::world::Tile;

TEST(WorldGenerator, OneSeedGivesOneMap)
{
    const GeneratedWorld map(20261214, 2);
    // The small preset's map for this seed, tile for tile. Any change to a step, to the order
    // of its draws or to the data it reads shows here.
    EXPECT_EQ(map.picture(), // Row 0 first.
              "ww4nn...Tn3.TRR~~~~~~~~~~~~~~~~~\n"
              "w44nn3TTTT3TR.~~~~~~~~~~~~~~~~~~\n"
              "w33333TTT23T.R.~~~~~~~~~~~~~~~~~\n"
              "n33332hn233...~~~~~~~~~~~~....~~\n"
              "n33nnn4233..~~~~~~~~~~~~~~.333..\n"
              "TT22344333.~~~~~~~~~~~~~~.33nnn.\n"
              "TTT222nn333.~~~~~~~~~~~~~~.nhhn.\n"
              "TT3*2RR34n....~~~~~~~~~~~~.hh..~\n"
              "nT33224R4...ww..~~~~~~~~~..hhhR.\n"
              "33333n4R44.n*nn.~~~~~~~~.334T.R.\n"
              "3n33TnRRT..343nn.~~~~..~.n34nTTR\n"
              "n34TT..TT33n3333.~R..n.~.332TRR.\n"
              "nw4TTT33*33n3343.~.R3n.~~.T*2R3.\n"
              "w34*T22344nn3.44..nRR3.~~.TTR2RR\n"
              ".33nnn22n4444.4444n323..~~..Tnww\n"
              "T332nTTnn4422243RRRR22n.~~.3n22w\n"
              ".T334TTn24422hn*R44422nn.~~.nn22\n"
              "Tnn4nTT3.33Th3T3RR.TTT..~~.nTT3.\n"
              "3nn4nn33233T32T222.TT.......TTT.\n"
              "334422222n3T3332nnnTT22.4T.3TT22\n"
              ".TT4T*n23n2223322n4*2222*T4n3222\n"
              "TTTTTTn2w22n2*n33T4322234nn322n2\n"
              "TTTnTTnwww22nTn3TT444w2333333.nn\n"
              "TTn333333322TTT2nn44ww.33..33...\n");
    // Every feature, region name, river direction and unit of every tile.
    EXPECT_EQ(fingerprint(map.dump()), 5835256255104098895u) << map.dump();

    const GeneratedWorld again(20261214, 2);
    EXPECT_EQ(again.dump(), map.dump());
    const GeneratedWorld other(20261215, 2);
    EXPECT_NE(other.dump(), map.dump());
}

TEST(WorldGenerator, GridNeutralPlayerAndLandForm)
{
    const GeneratedWorld map(7, 2);
    brennix::world::World& world = map.get();
    // 32 x 24 tiles, the id of (c, r) is 32 r + c; the rim carries the edge flag.
    EXPECT_EQ(world.getTileManager().getAllocatedSize(), 32u * 24u);
    std::uint32_t land = 0;
    world.getTileManager().forEach([&](const Tile& tile) {
        const auto column = static_cast<std::uint32_t>(tile.getGridPosition().x);
        const auto row = static_cast<std::uint32_t>(tile.getGridPosition().y);
        EXPECT_EQ(tile.getID(), row * 32 + column);
        EXPECT_EQ(tile.isOnMapEdge(), column == 0 || row == 0 || column == 31 || row == 23) << tile.getID();
        ASSERT_LE(tile.getLevel(), 4u);
        bool touchesLand = false;
        for (const Tile* neighbor : tile.getNeighbors()) {
            touchesLand = touchesLand || (neighbor != nullptr && neighbor->getLevel() > 1);
        }
        const auto grounds = std::count_if(tile.getFeatures().begin(), tile.getFeatures().end(),
                                           [](const brennix::world::Feature* feature) {
                                               return feature->getType().getCategory() == FeatureCategory::Ground;
                                           });
        // Water is ocean or coast as it touches land; land carries exactly one ecoregion.
        EXPECT_EQ(grounds, 1) << tile.getID();
        if (tile.getLevel() == 0) {
            EXPECT_FALSE(touchesLand) << tile.getID();
        } else if (tile.getLevel() == 1) {
            EXPECT_TRUE(touchesLand) << tile.getID();
        } else {
            ++land;
        }
        // A river climbs: the tile upstream is never lower.
        if (tile.getRiverInDirection() >= 0) {
            const Tile* upstream = tile.getNeighbor(static_cast<brennix::world::TileNeighbor>(tile.getRiverInDirection()));
            ASSERT_NE(upstream, nullptr);
            EXPECT_GE(upstream->getLevel(), tile.getLevel());
            EXPECT_EQ(upstream->getRiverOutDirection(), (tile.getRiverInDirection() + 3) % 6);
        }
    });
    const auto target = static_cast<std::uint32_t>(32.0 * 24.0 * world.getWorldParameters()
                                                                       .getModifierOptions("landMasses")
                                                                       .getActive()
                                                                       .getModifier());
    EXPECT_LE(land, target);
    EXPECT_GT(land, target / 2);
    EXPECT_LE(world.getClimate().getSamples().size(), 255u);

    const Player* neutral = world.getPlayerManager().findNeutral();
    ASSERT_NE(neutral, nullptr);
    EXPECT_TRUE(neutral->isAlly(*neutral));
    EXPECT_TRUE(neutral->isComputer());
    EXPECT_EQ(neutral->getTurnGroup(), 1); // Computer players act in odd groups.
    EXPECT_EQ(neutral->getFaction().ferun::core::XMLResource::getName(), "Neutral");
    EXPECT_TRUE(neutral->isVisible(world.getTileManager().get(0)));
}

TEST(WorldGenerator, TwoToEightPlayersGetSpacedStartTiles)
{
    // Each medium map's dump, pinned like the small one's: the start search, the starter groups
    // and the later steps for every player count.
    const std::uint64_t pinnedMediumMaps[7] = {10194392810697851482u, 2408921864156707767u,  2820755099662963700u,
                                              17326900932504050560u, 1365667572077016604u,  12928856540062154984u,
                                              12388387627070306299u};
    for (std::uint32_t players = 2; players <= 8; ++players) {
        const GeneratedWorld map(1000 + players, players, 1);
        EXPECT_EQ(fingerprint(map.dump()), pinnedMediumMaps[players - 2]) << players;
        std::set<const Tile*> starts;
        map.get().getPlayerManager().forEach([&](const Player& player) {
            if (player.isNeutral()) {
                return;
            }
            ASSERT_NE(player.getStartTile(), nullptr) << players;
            EXPECT_GE(player.getStartTile()->getLevel(), 2u);
            EXPECT_GT(player.getStartTile()->getDistanceToMapEdge(), 2u);
            starts.insert(player.getStartTile());
        });
        EXPECT_EQ(starts.size(), players);
        const auto& generator = map.get().getWorldGenerator();
        EXPECT_EQ(generator.getStarterGroups().size(), players);
        // A player's group stands around its start, which stays free for the city; gates give
        // way to starts; artefacts and packs keep their distance from every start.
        std::map<const Tile*, std::uint32_t> neutralsByHome;
        std::map<const Player*, std::uint32_t> owned;
        map.get().getUnitManager().forEach([&](const brennix::world::Unit& unit) {
            EXPECT_EQ(unit.getTile().getUnit(), &unit) << players;
            if (!unit.getPlayer().isNeutral()) {
                EXPECT_LE(unit.getTile().getDistance(*unit.getPlayer().getStartTile()), 4u) << players;
                // On the start stands only the headquarters of the city founded there, idle.
                if (&unit.getTile() == unit.getPlayer().getStartTile()) {
                    const brennix::world::City* city = unit.getTile().getCity();
                    ASSERT_NE(city, nullptr) << players;
                    EXPECT_EQ(city->findHeadquartersUnit(), &unit) << players;
                    EXPECT_EQ(&city->getPlayer(), &unit.getPlayer()) << players;
                    EXPECT_TRUE(unit.getCurrentOrder().getAction().isIdle()) << players;
                    EXPECT_TRUE(unit.isHeadquarters()) << players;
                    return;
                }
                ++owned[&unit.getPlayer()];
                return;
            }
            ++neutralsByHome[unit.getHomeTile()];
            if (unit.getHomeTile() != nullptr) {
                EXPECT_LE(unit.getTile().getDistance(*unit.getHomeTile()), 4u) << players;
            }
            if (unit.getType().ferun::core::XMLResource::getName() == brennix::unit::lumveyGate) {
                for (const Tile* start : starts) {
                    EXPECT_GT(unit.getTile().getDistance(*start), 3u) << players;
                }
            }
        });
        map.get().getPlayerManager().forEach([&](const Player& player) {
            if (!player.isNeutral()) {
                // Each faction's three starting units, less the one that made room for its city
                // when the start could take one (not on a deposit, a wire weed or a gate).
                EXPECT_GE(owned[&player], 2u) << players;
                EXPECT_LE(owned[&player], 3u) << players;
                // Both factions start with a city on the start tile.
                EXPECT_EQ(player.getCities().size(), 1u) << players;
                EXPECT_NE(player.getStartTile()->getCity(), nullptr) << players;
            }
        });
        EXPECT_GE(generator.getArtefacts().size(), 3u) << players;
        for (const auto& artefact : generator.getArtefacts()) {
            EXPECT_TRUE(artefact.artefact->hasTrait("Artefact"));
            const brennix::world::Unit* placed = artefact.tile->getUnit();
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ(&placed->getType(), artefact.artefact);
            EXPECT_TRUE(placed->hasTrait("Capturable"));
            // The guards remember the artefact's tile as their home.
            EXPECT_EQ(neutralsByHome[artefact.tile], artefact.guards.count) << players;
            EXPECT_LE(artefact.guards.count, 9u);
            for (const Tile* start : starts) {
                EXPECT_GE(artefact.tile->getDistance(*start), 9u) << players;
            }
        }
        for (const auto& pack : generator.getWildlife()) {
            ASSERT_FALSE(pack.groups.empty());
            // The pack's first member stands on the chosen tile, the others around it.
            ASSERT_NE(pack.tile->getUnit(), nullptr);
            EXPECT_EQ(pack.tile->getUnit()->getHomeTile(), pack.tile);
            std::uint32_t members = 0;
            for (const auto& group : pack.groups) {
                members += group.count;
            }
            EXPECT_EQ(neutralsByHome[pack.tile], members) << players;
            for (const Tile* start : starts) {
                EXPECT_GE(pack.tile->getDistance(*start), 6u) << players;
            }
            for (const auto& group : pack.groups) {
                EXPECT_LE(group.count, static_cast<std::uint32_t>(group.type->getSpawnCountMax()));
                EXPECT_LE(group.rankMin, group.rankMax);
            }
        }
        for (const Tile* start : starts) {
            for (const Tile* other : starts) {
                EXPECT_TRUE(start == other || start->getDistance(*other) >= 4) << players;
            }
        }
    }
}

TEST(WorldGenerator, GroupsGrowWithTheDistanceFromTheNearestStart)
{
    TestWorld world;
    const brennix::world::UnitType& guard = world->getUnitTypeManager().get("Neutral/Enslaver");
    ASSERT_EQ(guard.getSpawnDistanceMin(), 9);
    ASSERT_EQ(guard.getSpawnCountMax(), 6);
    struct Case {
        std::uint32_t distance;
        std::uint32_t smallest;
        std::uint32_t largest;
        std::uint32_t rankMin;
        std::uint32_t rankMax;
    };
    // Size 2 up to the minimum distance, 4 six tiles beyond, 8 at twelve, 9 from thirteen on;
    // the count is drawn from [size / 2, size] and capped at the type's 6.
    const Case cases[] = {{0, 1, 2, 0, 1}, {9, 1, 2, 0, 1}, {15, 2, 4, 1, 3}, {21, 4, 6, 3, 7}, {40, 4, 6, 3, 8}};
    ferun::core::Random::seed(3);
    for (const Case& entry : cases) {
        for (int draw = 0; draw < 20; ++draw) {
            const auto group = brennix::world::generator::ScaledGroup::scale(guard, entry.distance);
            EXPECT_GE(group.count, entry.smallest) << entry.distance;
            EXPECT_LE(group.count, entry.largest) << entry.distance;
            EXPECT_EQ(group.rankMin, entry.rankMin) << entry.distance;
            EXPECT_EQ(group.rankMax, entry.rankMax) << entry.distance;
        }
    }
}
