#include "Brennix/World/TileSelector.h"

#include "Brennix/World/Tile.h"
#include "Brennix/World/TileManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"

#include <algorithm>

namespace brennix::world {

void TileSelector::initialize()
{
    TileManager& tiles = world.getTileManager();
    const auto slots = static_cast<std::uint32_t>(tiles.getAllocatedSize());
    scores.assign(slots, Entry());
    unmaskedCount = 0;
    lastPick = nullptr;
    for (std::uint32_t id = 0; id < slots; ++id) {
        Tile& tile = tiles.get(id);
        Entry& entry = scores[id];
        entry.tile = &tile;
        entry.excluded = exclusion(tile);
        entry.score = score(tile);
        unmaskedCount += entry.excluded ? 0 : 1;
    }
}

Tile* TileSelector::select()
{
    // Excluded tiles are never picked again, so only the others are rescored (and draw).
    if (lastPick != nullptr) {
        for (Entry& entry : scores) {
            if (!entry.excluded) {
                entry.score = rescore(entry.score, *entry.tile, *lastPick);
            }
        }
    }
    Entry* best = nullptr;
    for (Entry& entry : scores) {
        if (!entry.excluded && (best == nullptr || entry.score > best->score)) {
            best = &entry;
        }
    }
    if (best == nullptr) {
        return nullptr;
    }
    best->excluded = true;
    lastPick = best->tile;
    return best->tile;
}

std::vector<Tile*> TileSelector::selectCluster(Tile& start, std::uint32_t count)
{
    struct Queued {
        float cost;
        Tile* tile;
    };
    std::vector<Tile*> cluster;
    std::vector<Queued> queue{{0.0f, &start}};
    std::vector<bool> queued(scores.size(), false);
    queued[start.getID()] = true;
    while (!queue.empty() && cluster.size() < count) {
        std::size_t cheapest = 0;
        for (std::size_t index = 1; index < queue.size(); ++index) {
            if (queue[index].cost < queue[cheapest].cost) {
                cheapest = index;
            }
        }
        Tile* taken = queue[cheapest].tile;
        queue[cheapest] = queue.back();
        queue.pop_back();
        cluster.push_back(taken);
        setMasked(*taken, true);
        for (Tile* neighbor : taken->getNeighbors()) {
            if (neighbor == nullptr || queued[neighbor->getID()] || isMasked(*neighbor)) {
                continue;
            }
            queued[neighbor->getID()] = true;
            const float factor = ferun::core::Random::getReal(0.75f, 1.25f);
            queue.push_back({static_cast<float>(neighbor->getDistance(start)) * factor, neighbor});
        }
    }
    return cluster;
}

bool TileSelector::isMasked(const Tile& tile) const
{
    FERUN_ASSERT(tile.getID() < scores.size());
    return scores[tile.getID()].excluded;
}

void TileSelector::setMasked(const Tile& tile, bool masked)
{
    FERUN_ASSERT(tile.getID() < scores.size());
    scores[tile.getID()].excluded = masked;
}

double TileSelector::score(const Tile&) { return ferun::core::Random::getReal(0.99, 1.0); }

double TileSelector::rescore(double current, const Tile& tile, const Tile& last)
{
    const double random = ferun::core::Random::getReal(0.99, 1.0);
    const std::uint32_t distance = tile.getDistance(last);
    if (distance == 0) {
        return -std::numeric_limits<double>::infinity();
    }
    return std::min(current, random * (1.0 - 1.0 / static_cast<double>(distance)));
}

double CenterBiasedTileSelector::score(const Tile& tile)
{
    const double random = TileSelector::score(tile);
    const std::uint32_t edge = std::min<std::uint32_t>(tile.getDistanceToMapEdge(), 3);
    // 0.75 to the power 3 - edge, written out so no library's pow decides the last bit.
    static constexpr double bias[4] = {0.421875, 0.5625, 0.75, 1.0};
    return random * bias[edge];
}

} // namespace brennix::world
