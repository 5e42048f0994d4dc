#include "Brennix/World/Generator/Rivers.h"

#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Map/TileNeighbor.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <vector>

namespace brennix::world::generator {

namespace {

bool isLand(const Tile& tile) { return tile.getLevel() > 1; }

// A tile the river can climb onto from the current one: land without a river, not below the
// current tile, and touching no river but the current tile.
bool canExtendTo(const Tile& next, const Tile& current, const FeatureType& river)
{
    if (!isLand(next) || next.getFeature(river) != nullptr || next.getLevel() < current.getLevel()) {
        return false;
    }
    for (const Tile* around : next.getNeighbors()) {
        if (around != nullptr && around != &current && around->getFeature(river) != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

void Rivers::generate()
{
    const FeatureType& river = world.getFeatureTypeManager().get("River", true);
    std::vector<Tile*> candidates;
    world.getTileManager().forEach([&candidates](Tile& tile) {
        const auto& neighbors = tile.getNeighbors();
        if (!isLand(tile) && std::any_of(neighbors.begin(), neighbors.end(),
                                         [](const Tile* neighbor) { return neighbor && isLand(*neighbor); })) {
            candidates.push_back(&tile);
        }
    });
    std::uint32_t budget = getTruncatedCount("riverDensities");
    while (!candidates.empty() && budget > 0) {
        Tile* mouth = ferun::core::Random::getFromVector(candidates);
        const auto& neighbors = mouth->getNeighbors();
        if (std::none_of(neighbors.begin(), neighbors.end(), [&](const Tile* neighbor) {
                return neighbor != nullptr && canExtendTo(*neighbor, *mouth, river);
            })) {
            continue;
        }
        placeFeature(*mouth, "River");
        std::uint32_t length = ferun::core::Random::getInt(1u, 50u);
        Tile* current = mouth;
        while (length > 0) {
            if (budget == 0) {
                return;
            }
            double bestScore = 0.0;
            int bestDirection = -1;
            for (int direction = 0; direction < 6; ++direction) {
                Tile* next = current->getNeighbor(static_cast<TileNeighbor>(direction));
                if (next == nullptr || !canExtendTo(*next, *current, river)) {
                    continue;
                }
                double score = ferun::core::Random::getReal(0.0, 1.0);
                const auto& around = next->getNeighbors();
                if (std::any_of(around.begin(), around.end(),
                                [](const Tile* tile) { return tile != nullptr && !isLand(*tile); })) {
                    score -= 1.0;
                }
                if (bestDirection < 0 || score > bestScore) {
                    bestScore = score;
                    bestDirection = direction;
                }
            }
            if (bestDirection < 0) {
                break;
            }
            Tile* next = current->getNeighbor(static_cast<TileNeighbor>(bestDirection));
            // Water flows in from upstream (inland) and out downstream, towards the mouth.
            current->setRiverDirections(bestDirection, current->getRiverOutDirection());
            next->setRiverDirections(next->getRiverInDirection(), (bestDirection + 3) % 6);
            current = next;
            placeFeature(*current, "River");
            --budget;
            --length;
        }
    }
}

} // namespace brennix::world::generator
