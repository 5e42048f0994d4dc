#include "Brennix/World/Generator/PlayerStarterUnits.h"

#include "Brennix/Constants.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/XMLResource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace brennix::world::generator {

namespace {

std::string nameOf(const Faction& faction) { return faction.ferun::core::XMLResource::getName(); }

} // namespace

bool PlayerStarterUnits::isSpawnableTile(const Tile& tile, const std::vector<FeatureCategory>& excluded)
{
    return UnitSpawner::isValidTile(tile, excluded);
}

std::uint32_t PlayerStarterUnits::getDistanceToStartTiles(const Tile& tile) const
{
    std::uint32_t nearest = std::numeric_limits<std::uint32_t>::max();
    for (const Tile* start : startTiles) {
        nearest = std::min(nearest, tile.getDistance(*start));
    }
    return nearest;
}

void PlayerStarterUnits::generate()
{
    const ferun::core::Vector& dimension = world.getWorldParameters().getSizes().getActive().getDimension();
    TileManager& tiles = world.getTileManager();
    Tile* centerTile = tiles.getTile(
        ferun::core::Vector(std::round(0.5f * dimension.x), std::round(0.5f * dimension.y), 0.0f, 1.0f));
    FERUN_ASSERT(centerTile);

    std::vector<Player*> players;
    world.getPlayerManager().forEach([&](Player& player) {
        const Faction* faction = player.findFaction();
        // The neutral player, spectators and the seats of the other factions that take no part
        // in the contest (an empty seat) hold no city and no units: they need no site, and a
        // faction that uses no resource would find none.
        if (player.isNeutral() || faction == nullptr || faction->isAuxiliary() ||
            nameOf(*faction) == brennix::faction::spectator) {
            player.setStartTile(centerTile);
        } else {
            players.push_back(&player);
        }
    });
    if (players.empty()) {
        return;
    }
    const float area = (dimension.y - 2.0f) * (dimension.x - 2.0f) / static_cast<float>(players.size());
    const double spacing =
        std::round(static_cast<double>(std::sqrt(area)) * ((std::sqrt(2.0) + 1.0) * 0.5));
    // The allied start whose player is known, before any unit stands there.
    std::vector<Player*> startPlayers;
    const std::vector<FeatureCategory> excluded{FeatureCategory::Resource, FeatureCategory::WireWeed};

    while (!players.empty()) {
        Player* player = ferun::core::Random::getFromVector(players);
        const Faction& faction = player->getFaction();
        const UnitSpecifications& units = faction.getStartingUnits();
        UnitSpawner spawner(*player, units);
        spawner.firstOnTile = !faction.isStartingCity();
        spawner.excludedFeatureCategories = excluded;

        Tile* start = nullptr;
        double bestCost = 0.0;
        // Each tile's yield for this player, worked out once: a site score reads the yields of
        // every tile within two, and nothing changes them while the starts are weighed.
        std::vector<double> yields(tiles.getAllocatedSize(), std::numeric_limits<double>::quiet_NaN());
        tiles.forEach([&](Tile& tile) {
            // The site test first: it turns water, edges and cities away at once, where the
            // spawner would count the valid tiles around each.
            if (tile.getCitySiteScore(*player, &yields) == 0.0 || !spawner.canSpawnOnTile(tile)) {
                return;
            }
            const double edge = static_cast<double>(tile.getDistanceToMapEdge()) - 0.25 * spacing;
            double nearest = std::numeric_limits<double>::max();
            double nearestAlly = std::numeric_limits<double>::max();
            for (std::size_t index = 0; index < startTiles.size(); ++index) {
                const auto distance = static_cast<double>(tile.getDistance(*startTiles[index]));
                nearest = std::min(nearest, distance);
                if (player->isAlly(*startPlayers[index])) {
                    nearestAlly = std::min(nearestAlly, distance);
                }
            }
            const double spread = startTiles.empty() ? 0.0 : (nearest - spacing) * (nearest - spacing);
            const double allied =
                nearestAlly == std::numeric_limits<double>::max() ? 0.0 : (nearestAlly - spacing) * (nearestAlly - spacing);
            const double cost = ferun::core::Random::getReal(0.95, 1.05) * (spread + edge * edge + allied);
            if (start == nullptr || cost < bestCost) {
                start = &tile;
                bestCost = cost;
            }
        });
        // A map too small or too crowded for this player: the players placed so far keep their
        // starts, and the world's making is refused for the one left over.
        if (start == nullptr) {
            unplaced = player;
            return;
        }
        player->setStartTile(start);
        // A start takes the place of the gates around it.
        for (Tile* near : start->getNeighborsInRangeCached(3)) {
            Unit* unit = near->getUnit();
            if (unit != nullptr && unit->findType() != nullptr &&
                unit->findType()->ferun::core::XMLResource::getName() == brennix::unit::lumveyGate) {
                near->setUnit(nullptr);
                world.getUnitManager().take(unit->getID());
            }
        }
        startTiles.push_back(start);
        startPlayers.push_back(player);
        spawner.spawnOnTile(*start);
        // A city will stand on the start tile: whatever unit stands there (the group's first,
        // or a gate, for a faction that settles on gates) makes room for it.
        if (faction.isStartingCity()) {
            if (Unit* unit = start->getUnit()) {
                start->setUnit(nullptr);
                world.getUnitManager().take(unit->getID());
            }
            City& city = *world.getCityManager().add(std::make_unique<City>(*player, *start, &faction));
            city.found();
            Unit* headquartersUnit = city.findHeadquartersUnit();
            FERUN_ASSERT(headquartersUnit);
            // Its type's weapons, actions and traits, and it stands idle.
            headquartersUnit->initializeActions();
            headquartersUnit->setOrderByActionName(brennix::action::idle, nullptr);
        }
        groups.push_back({player, start, &units, faction.isStartingCity()});
    }
}

} // namespace brennix::world::generator
