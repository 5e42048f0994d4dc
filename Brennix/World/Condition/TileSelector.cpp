#include "Brennix/World/Condition/TileSelector.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brennix::world {

namespace {

double drawNearOne() { return ferun::core::Random::getReal(0.99, 1.0); }

// The axial coordinates Tile::getDistance counts with: odd rows are shifted half a tile, so the
// axial column drops half the row, rounded down.
void setSelectorEntryAxial(TileSelector::Entry& entry, const Tile& tile)
{
    const ferun::core::Vector& position = tile.getGridPosition();
    entry.axialR = static_cast<std::int32_t>(position.y);
    entry.axialQ = static_cast<std::int32_t>(position.x - std::floor(position.y * 0.5f));
}

// Tile::getDistance of the two entries' tiles.
std::uint32_t getSelectorEntryDistance(const TileSelector::Entry& from, const TileSelector::Entry& to)
{
    const std::int32_t dq = to.axialQ - from.axialQ;
    const std::int32_t dr = to.axialR - from.axialR;
    if ((dq > 0 && dr > 0) || (dq < 0 && dr < 0)) {
        return static_cast<std::uint32_t>(std::abs(dq + dr));
    }
    return static_cast<std::uint32_t>(std::max(std::abs(dq), std::abs(dr)));
}

double getSelectorDistanceFactor(std::uint32_t distance) { return 1.0 - 1.0 / static_cast<double>(distance); }

// The rescore rule with the distance's factor known and the engine at hand.
void lowerSelectorScore(double& score, double distanceFactor, ferun::core::Random::Engine& engine)
{
    const double value = ferun::core::Random::getReal(engine, 0.99, 1.0) * distanceFactor;
    score = std::min(score, value);
}

std::vector<Tile*> getCityTiles(Player& player)
{
    std::vector<Tile*> tiles;
    cityManagerOf(worldOf(player)).forEach([&](City& city) {
        if (city.findPlayer() == &player) {
            tiles.push_back(&city.getTile());
        }
    });
    return tiles;
}

} // namespace

double TileSelector::getScore(const Tile&) const { return drawNearOne(); }

void TileSelector::rescore(double& score, const Tile& tile, const Tile& lastTile) const
{
    const std::uint32_t distance = &tile == &lastTile ? 0 : tile.getDistance(lastTile);
    lowerSelectorScore(score, getSelectorDistanceFactor(distance), ferun::core::Random::getEngine());
}

void TileSelector::initialize()
{
    const TileManager& tiles = tileManagerOf(world);
    const std::size_t count = tiles.getAllocatedSize();
    scores.resize(count);
    std::int32_t lowQ = 0;
    std::int32_t highQ = 0;
    std::int32_t lowR = 0;
    std::int32_t highR = 0;
    for (std::size_t index = 0; index < count; ++index) {
        Entry& entry = scores[index];
        Tile& tile = tiles.get(static_cast<std::uint32_t>(index));
        entry.tile = &tile;
        setSelectorEntryAxial(entry, tile);
        lowQ = index == 0 ? entry.axialQ : std::min(lowQ, entry.axialQ);
        highQ = index == 0 ? entry.axialQ : std::max(highQ, entry.axialQ);
        lowR = index == 0 ? entry.axialR : std::min(lowR, entry.axialR);
        highR = index == 0 ? entry.axialR : std::max(highR, entry.axialR);
        if (maskingEnabled) {
            entry.masked = isExcluded(tile);
            if (!entry.masked) {
                ++unmaskedCount;
            }
        }
        if (scoringEnabled) {
            entry.score = getScore(tile);
        }
    }
    // No two entries are further apart than the spans of both axial coordinates together.
    const auto farthest = static_cast<std::size_t>(highQ - lowQ) + static_cast<std::size_t>(highR - lowR);
    distanceFactors.resize(farthest + 1);
    for (std::size_t distance = 0; distance <= farthest; ++distance) {
        distanceFactors[distance] = getSelectorDistanceFactor(static_cast<std::uint32_t>(distance));
    }
}

Tile* TileSelector::select()
{
    // The rescore rule, one draw per entry it visits, in id order; the best is tracked by its
    // score, which only a strictly greater one replaces.
    std::uint32_t best = none;
    double bestScore = 0.0;
    const std::size_t count = scores.size();
    if (lastSelected != none) {
        const Entry last = scores[lastSelected];
        ferun::core::Random::Engine& engine = ferun::core::Random::getEngine();
        const double* const factors = distanceFactors.data();
        for (std::size_t index = 0; index < count; ++index) {
            Entry& entry = scores[index];
            if (entry.masked) {
                if (rescoringMasked) {
                    lowerSelectorScore(entry.score, factors[getSelectorEntryDistance(entry, last)], engine);
                }
                continue;
            }
            lowerSelectorScore(entry.score, factors[getSelectorEntryDistance(entry, last)], engine);
            if (best == none || entry.score > bestScore) {
                best = static_cast<std::uint32_t>(index);
                bestScore = entry.score;
            }
        }
    } else {
        for (std::size_t index = 0; index < count; ++index) {
            const Entry& entry = scores[index];
            if (!entry.masked && (best == none || entry.score > bestScore)) {
                best = static_cast<std::uint32_t>(index);
                bestScore = entry.score;
            }
        }
    }
    lastSelected = best;
    if (best == none) {
        return nullptr;
    }
    scores[best].masked = true;
    return scores[best].tile;
}

std::vector<Tile*> TileSelector::selectRegion(Tile& start, int count)
{
    FERUN_ASSERT(start.getID() < scores.size());
    if (regionStamps.size() != scores.size()) {
        regionKeys.assign(scores.size(), -1.0F);
        regionStamps.assign(scores.size(), 0);
        regionStamp = 0;
    }
    if (++regionStamp == 0) {
        std::fill(regionStamps.begin(), regionStamps.end(), 0);
        regionStamp = 1;
    }
    // A slot without this region's stamp reads as unset (-1).
    const auto keyOf = [this](std::uint32_t id) { return regionStamps[id] == regionStamp ? regionKeys[id] : -1.0F; };
    const auto setKey = [this](std::uint32_t id, float key) {
        regionStamps[id] = regionStamp;
        regionKeys[id] = key;
    };
    setKey(start.getID(), 0.0F);
    const Entry& startEntry = scores[start.getID()];
    std::vector<Tile*> frontier{&start};
    std::vector<Tile*> out;
    while (count != 0 && !frontier.empty()) {
        std::size_t nearest = frontier.size();
        float smallest = std::numeric_limits<float>::max();
        for (std::size_t index = 0; index < frontier.size(); ++index) {
            const float key = keyOf(frontier[index]->getID());
            if (key < smallest) {
                smallest = key;
                nearest = index;
            }
        }
        if (nearest == frontier.size()) {
            break;
        }
        Tile* tile = frontier[nearest];
        frontier[nearest] = frontier.back();
        frontier.pop_back();
        out.push_back(tile);
        scores[tile->getID()].masked = true;
        --count;
        for (Tile* neighbor : tile->getNeighbors()) {
            if (neighbor == nullptr || scores[neighbor->getID()].masked || keyOf(neighbor->getID()) != -1.0F) {
                continue;
            }
            const std::uint32_t distance = getSelectorEntryDistance(scores[neighbor->getID()], startEntry);
            setKey(neighbor->getID(), static_cast<float>(distance) * ferun::core::Random::getReal(0.75F, 1.25F));
            frontier.push_back(neighbor);
        }
    }
    return out;
}

bool TileSelector::isMasked(const Tile& tile) const
{
    FERUN_ASSERT(tile.getID() < scores.size());
    return scores[tile.getID()].masked;
}

void TileSelector::setMasked(const Tile& tile, bool masked)
{
    FERUN_ASSERT(tile.getID() < scores.size());
    scores[tile.getID()].masked = masked;
}

double CenterBiasedTileSelector::getEdgeFactor(const Tile& tile)
{
    const std::uint32_t edge = std::min<std::uint32_t>(tile.getDistanceToMapEdge(), 3);
    // 0.75 to the power 3 - edge, written out so no library's pow decides the last bit.
    static constexpr double factors[4] = {0.421875, 0.5625, 0.75, 1.0};
    return factors[edge];
}

double CenterBiasedTileSelector::getScore(const Tile& tile) const { return getEdgeFactor(tile) * drawNearOne(); }

double ProximityTileSelector::getScore(const Tile& tile) const
{
    std::uint32_t distance = none;
    for (const Tile* center : centerTiles) {
        distance = std::min(distance, center == &tile ? 0U : tile.getDistance(*center));
    }
    const double r = preferredDistance;
    const double proximity = std::pow(0.5, std::fabs(static_cast<double>(distance) - r) / r);
    return proximity * (drawNearOne() * getEdgeFactor(tile));
}

NearCityTileSelector::NearCityTileSelector(Player& player)
    : ProximityTileSelector(worldOf(player), getCityTiles(player)), player(&player)
{
}

} // namespace brennix::world
