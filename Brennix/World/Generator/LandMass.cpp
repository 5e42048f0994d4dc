#include "Brennix/World/Generator/LandMass.h"

#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"

#include <algorithm>

namespace brennix::world::generator {

std::vector<Tile*> LandMass::growRegion(Tile& start, std::uint32_t count, std::vector<bool>& land) const
{
    std::vector<Tile*> region;
    if (land[start.getID()]) {
        return region;
    }
    struct Frontier {
        float cost;
        Tile* tile;
    };
    std::vector<float> costs(land.size(), -1.0f);
    costs[start.getID()] = 0.0f;
    std::vector<Frontier> frontier{{0.0f, &start}};
    while (!frontier.empty() && count > 0) {
        std::size_t cheapest = 0;
        for (std::size_t index = 1; index < frontier.size(); ++index) {
            if (frontier[index].cost < frontier[cheapest].cost) {
                cheapest = index;
            }
        }
        Tile* taken = frontier[cheapest].tile;
        frontier[cheapest] = frontier.back();
        frontier.pop_back();
        region.push_back(taken);
        land[taken->getID()] = true;
        --count;
        for (Tile* neighbor : taken->getNeighbors()) {
            if (neighbor == nullptr || land[neighbor->getID()] || costs[neighbor->getID()] != -1.0f) {
                continue;
            }
            const float jitter = ferun::core::Random::getReal(0.75f, 1.25f);
            const float cost = jitter * static_cast<float>(neighbor->getDistance(start));
            costs[neighbor->getID()] = cost;
            frontier.push_back({cost, neighbor});
        }
    }
    return region;
}

void LandMass::generate()
{
    TileManager& tiles = world.getTileManager();
    std::uint32_t remaining = getLandTileCount();
    const ferun::core::Vector& dimension = world.getWorldParameters().getSizes().getActive().getDimension();
    const float row = ferun::core::Random::getReal(1.0f, dimension.y - 2.0f);
    const float column = ferun::core::Random::getReal(1.0f, dimension.x - 2.0f);
    seedTile = tiles.getTile(ferun::core::Vector(column, row, 0.0f, 1.0f));
    FERUN_ASSERT(seedTile);

    const std::size_t slots = tiles.getAllocatedSize();
    std::vector<bool> land(slots, false);
    std::vector<std::uint32_t> queuedLevel(slots, 0);
    std::vector<Tile*> pending{seedTile};
    queuedLevel[seedTile->getID()] = ferun::core::Random::getInt(2u, 4u);
    while (!pending.empty()) {
        Tile* tile = pending.back();
        pending.pop_back();
        if (land[tile->getID()]) {
            continue;
        }
        const std::uint32_t size = ferun::core::Random::getInt(6u, 12u);
        const std::vector<Tile*> region = growRegion(*tile, std::min(remaining, size), land);
        if (region.empty()) {
            continue;
        }
        // One level above or below the level the blob's first tile was queued with.
        const std::uint32_t from = queuedLevel[tile->getID()];
        std::uint32_t candidates[2];
        std::uint32_t candidateCount = 0;
        for (std::uint32_t level = 2; level <= 4; ++level) {
            if (level + 1 == from || level == from + 1) {
                candidates[candidateCount++] = level;
            }
        }
        const std::uint32_t level = candidates[ferun::core::Random::getInt(0u, candidateCount - 1)];
        for (Tile* taken : region) {
            taken->setLevel(level);
            if (taken->isOnMapEdge()) {
                continue;
            }
            for (Tile* neighbor : taken->getNeighbors()) {
                if (neighbor != nullptr && !neighbor->isOnMapEdge() && !land[neighbor->getID()] &&
                    queuedLevel[neighbor->getID()] == 0) {
                    queuedLevel[neighbor->getID()] = level;
                    pending.push_back(neighbor);
                }
            }
        }
        remaining -= static_cast<std::uint32_t>(region.size());
    }

    // Only land makes coast: coast set a moment ago in this pass turns nothing further.
    tiles.forEach([this](Tile& tile) {
        if (tile.getLevel() != 0) {
            return;
        }
        const auto& neighbors = tile.getNeighbors();
        const bool touchesLand = std::any_of(neighbors.begin(), neighbors.end(),
                                             [](const Tile* neighbor) { return neighbor && neighbor->getLevel() > 1; });
        if (touchesLand) {
            tile.setLevel(1);
            placeFeature(tile, "Coast");
        } else {
            placeFeature(tile, "Ocean");
        }
    });
}

} // namespace brennix::world::generator
