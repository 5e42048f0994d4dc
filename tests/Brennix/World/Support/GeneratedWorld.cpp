#include "Brennix/World/Support/GeneratedWorld.h"

#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Generator/WorldGenerator.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/XMLResource.h"

#include <memory>

namespace brennix::test {

using world::FeatureCategory;
using world::Player;
using world::Tile;

GeneratedWorld::GeneratedWorld(std::uint32_t seed, std::uint32_t players, std::uint32_t size)
{
    auto& parameters = world->getWorldParameters();
    parameters.seed = seed;
    // The middle entry of every list the generator reads, as a new player's settings have.
    for (const char* list : {"arcticRegionDensities", "artefactDensities", "desertRegionDensities",
                             "forestDensities", "holySiteDensities", "hegemonRuinsDensities",
                             "mabbrinTraderEncampmentDensities", "landMasses", "ossurnTombDensities",
                             "zuboidFungusDensities", "regionDensities", "regionSizes", "riverDensities",
                             "ruinsOfTeskDensities", "specialResourceDensities", "tropicalRegionDensities",
                             "volcanicRegionDensities", "lumveyGateDensities", "wildlifeDensities",
                             "wireWeedDensities"}) {
        parameters.getModifierOptions(list).setActiveByID(2);
    }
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

std::string GeneratedWorld::dump() const
{
    std::string text;
    world->getTileManager().forEach([&text](const Tile& tile) {
        text += std::to_string(tile.getID()) + ":" + std::to_string(tile.getLevel());
        for (const world::Feature* feature : tile.getFeatures()) {
            text += " " + feature->getType().ferun::core::XMLResource::getName();
        }
        if (!tile.getLabel().empty()) {
            text += " '" + tile.getLabel() + "'";
        }
        if (tile.getRiverInDirection() >= 0 || tile.getRiverOutDirection() >= 0) {
            text += " r" + std::to_string(tile.getRiverInDirection()) + std::to_string(tile.getRiverOutDirection());
        }
        if (const world::Unit* unit = tile.getUnit()) {
            text += " u" + unit->getType().ferun::core::XMLResource::getName();
        }
        text += "\n";
    });
    return text;
}

std::string GeneratedWorld::picture() const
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

std::uint64_t fingerprint(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char character : text) {
        hash = (hash ^ static_cast<unsigned char>(character)) * 1099511628211ull;
    }
    return hash;
}

} // namespace brennix::test
