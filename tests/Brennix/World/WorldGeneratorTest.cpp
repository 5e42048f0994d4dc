#include "Brennix/World/Climate.h"
#include "Brennix/World/FactionManager.h"
#include "Brennix/World/Feature.h"
#include "Brennix/World/FeatureCategory.h"
#include "Brennix/World/FeatureType.h"
#include "Brennix/World/Generator/Artefacts.h"
#include "Brennix/World/Generator/LandMass.h"
#include "Brennix/World/Generator/PlayerStarterUnits.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/TileManager.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/UnitType.h"
#include "Brennix/World/WorldGenerator.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/XMLResource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

using brennix::test::TestWorld;
using brennix::world::FeatureCategory;
using brennix::world::Player;
using brennix::world::Tile;

namespace {

// A new game on a loaded world: the players the lobby made, then the map.
class GeneratedWorld {
public:
    // size: the preset's index (0 small, 1 medium, 2 large).
    GeneratedWorld(std::uint32_t seed, std::uint32_t players, std::uint32_t size = 0)
    {
        auto& parameters = world->getWorldParameters();
        parameters.seed = seed;
        parameters.getSizes().setActiveByID(size);
        for (std::uint32_t index = 0; index < players; ++index) {
            const auto& faction = world->getFactionManager().get(index % 2 == 0 ? "Alpha" : "Beta");
            Player& player = *world->getPlayerManager().add(std::make_unique<Player>(world.get(), &faction));
            player.setHuman(index == 0);
            player.setComputer(index != 0);
            player.setTeam(0);
        }
        world->getWorldGenerator().generate();
    }

    brennix::world::World& get() const { return world.get(); }

    // One line per tile: level, features in order, region name, river directions, unit type.
    std::string dump() const
    {
        std::string text;
        world->getTileManager().forEach([&text](const Tile& tile) {
            text += std::to_string(tile.getID()) + ":" + std::to_string(tile.getLevel());
            for (const brennix::world::Feature* feature : tile.getFeatures()) {
                text += " " + feature->getType().ferun::core::XMLResource::getName();
            }
            if (!tile.getLabel().empty()) {
                text += " '" + tile.getLabel() + "'";
            }
            if (tile.getRiverInDirection() >= 0 || tile.getRiverOutDirection() >= 0) {
                text += " r" + std::to_string(tile.getRiverInDirection()) + std::to_string(tile.getRiverOutDirection());
            }
            if (const brennix::world::Unit* unit = tile.getUnit()) {
                text += " u" + unit->getType().ferun::core::XMLResource::getName();
            }
            text += "\n";
        });
        return text;
    }

    // One character per tile, a row per line: '~' ocean, '.' coast, 'R' river, '*' a resource,
    // 'T' forest, 'w' wire weed, 'n' rocks, 'h' ruins and holy sites, else the land's level.
    std::string picture() const
    {
        const auto width = static_cast<std::uint32_t>(world->getTileManager().getWidth());
        std::string text;
        world->getTileManager().forEach([&](const Tile& tile) {
            const auto has = [&tile](FeatureCategory category) { return tile.getFeatureByCategory(category) != nullptr; };
            char mark = static_cast<char>('0' + tile.getLevel());
            if (tile.getLevel() == 0) {
                mark = '~';
            } else if (has(FeatureCategory::River)) {
                mark = 'R';
            } else if (tile.getLevel() == 1) {
                mark = '.';
            } else if (has(FeatureCategory::Resource)) {
                mark = '*';
            } else if (has(FeatureCategory::Forest)) {
                mark = 'T';
            } else if (has(FeatureCategory::WireWeed)) {
                mark = 'w';
            } else if (has(FeatureCategory::Rocks)) {
                mark = 'n';
            } else if (has(FeatureCategory::HegemonRuins) || has(FeatureCategory::HolySite)) {
                mark = 'h';
            }
            text += mark;
            if ((tile.getID() + 1) % width == 0) {
                text += "\n";
            }
        });
        return text;
    }

private:
    TestWorld world;
};

std::uint64_t fingerprint(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char character : text) {
        hash = (hash ^ static_cast<unsigned char>(character)) * 1099511628211ull;
    }
    return hash;
}

} // namespace

TEST(WorldGenerator, OneSeedGivesOneMap)
{
    const GeneratedWorld map(20261214, 2);
    // The small preset's map for this seed, tile for tile. Any change to a step, to the order
    // of its draws or to the data it reads shows here.
    EXPECT_EQ(map.picture(), "PICTURE");
    EXPECT_EQ(fingerprint(map.dump()), 0u) << map.dump();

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
    EXPECT_EQ(neutral->getFaction().ferun::core::XMLResource::getName(), "Neutral");
    EXPECT_TRUE(neutral->isVisible(world.getTileManager().get(0)));
}

TEST(WorldGenerator, TwoToEightPlayersGetSpacedStartTiles)
{
    for (std::uint32_t players = 2; players <= 8; ++players) {
        const GeneratedWorld map(1000 + players, players, players <= 4 ? 1 : 2);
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
        for (const Tile* start : starts) {
            for (const Tile* other : starts) {
                EXPECT_TRUE(start == other || start->getDistance(*other) >= 4) << players;
            }
        }
    }
}
