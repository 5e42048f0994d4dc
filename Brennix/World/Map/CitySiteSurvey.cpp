#include "Brennix/World/Map/CitySiteSurvey.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Map/StrategyReadings.h"
#include "Brennix/World/Type/CityReadings.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Parameter/Option.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/UnitReadings.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brennix::world {

CitySiteSurvey::CitySiteSurvey(Player& player, std::vector<double>* yields)
    : player(player), tiles(tileManagerOf(worldOf(player))), live(isWorldLive(worldOf(player))), yields(yields)
{
    const Faction& faction = factionOf(player);
    if (faction.ferun::core::XMLResource::getName() == faction::ossurns) {
        rule = GroundRule::tomb;
    } else if (!faction.getLumveyGate().empty()) {
        rule = GroundRule::gate;
    } else {
        rule = GroundRule::rough;
    }
}

CitySiteSurvey::CitySiteSurvey(Player& player, std::vector<double>* yields, const MapFacts* map)
    : CitySiteSurvey(player, yields)
{
    this->map = map;
}

void CitySiteSurvey::MapFacts::read(const TileManager& tiles)
{
    prepare(tiles, 1);
    readSlots(tiles, 0, tiles.getAllocatedSize(), 0);
    markCities(tiles);
}

void CitySiteSurvey::MapFacts::prepare(const TileManager& tiles, std::size_t parts)
{
    const std::size_t slots = tiles.getAllocatedSize();
    facts.assign(slots, 0);
    levels.assign(slots, 0);
    explorable.assign(slots, 0);
    // A map that does not keep a stamp for every slot keeps no folds.
    if (tiles.getModifierStamps().size() == slots) {
        folds.resize(slots);
    } else {
        folds.clear();
    }
    cityTiles.resize(std::max<std::size_t>(1, parts));
    strays.resize(cityTiles.size());
    for (std::size_t part = 0; part < cityTiles.size(); ++part) {
        cityTiles[part].clear();
        strays[part].clear();
    }
}

void CitySiteSurvey::MapFacts::readSlots(const TileManager& tiles, std::size_t first, std::size_t last, std::size_t part)
{
    FERUN_ASSERT(part < cityTiles.size());
    last = std::min(last, tiles.getAllocatedSize());
    for (std::size_t slot = first; slot < last; ++slot) {
        const Tile* tile = tiles.find(static_cast<std::uint32_t>(slot));
        if (tile == nullptr) {
            continue;
        }
        if (tile->getID() != slot) {
            // Its entries may lie in another part's slots.
            strays[part].push_back(tile);
            continue;
        }
        readTile(tiles, *tile, cityTiles[part]);
    }
}

void CitySiteSurvey::MapFacts::readTile(const TileManager& tiles, const Tile& tile, std::vector<const Tile*>& cities)
{
    const std::uint32_t id = tile.getID();
    if (!folds.empty()) {
        const std::vector<std::uint64_t>& stamps = tiles.getModifierStamps();
        KeptFolds& kept = folds[id];
        if (kept.stamp != stamps[id] || tiles.find(id) != &tile) {
            kept.stamp = tiles.find(id) == &tile ? stamps[id] : 0;
            const bool keeps = kept.stamp != 0 && tile.getLevel() >= 2;
            kept.yieldsShared = keeps && TileYieldTerms::isShared(tile);
            kept.yields = kept.yieldsShared ? TileYieldTerms(tile) : TileYieldTerms();
            kept.slotsShared = keeps && tile.isFoldShared(GenericAttribute<attribute::BuildingSlots>());
            kept.slots = kept.slotsShared ? tile.getBuildingSlots(nullptr) : 0;
            kept.ring = kept.stamp != 0 ? readRing(tile) : Ring();
        }
    }
    levels[id] = tile.getLevel();
    explorable[id] = tile.getLevel() >= 2 && tile.isExplorable() ? 1 : 0;
    std::uint8_t own = tile.getLevel() >= 2 ? high : 0;
    if (tile.getFeatureByCategory(FeatureCategory::Resource) != nullptr) {
        own |= deposit;
    }
    if (tile.getFeatureByCategory(FeatureCategory::WireWeed) != nullptr) {
        own |= wireWeed;
    }
    facts[id] |= own;
    if (tile.getCity() != nullptr && !tile.isOnMapEdge()) {
        cities.push_back(&tile);
    }
}

void CitySiteSurvey::MapFacts::mark(const std::vector<Tile*>& around, std::uint8_t fact)
{
    for (const Tile* tile : around) {
        facts[tile->getID()] |= fact;
    }
}

void CitySiteSurvey::MapFacts::markCities(const TileManager& tiles)
{
    for (std::vector<const Tile*>& found : strays) {
        for (const Tile* tile : found) {
            readTile(tiles, *tile, cityTiles.front());
        }
        found.clear();
    }
    // The cities' marks as a survey of the map makes them (see there).
    for (std::vector<const Tile*>& found : cityTiles) {
        for (const Tile* tile : found) {
            mark(tile->getNeighborsInRangeCached(2), cityWithinTwo);
            if (findCityTile(*tile->getCity()) == tile) {
                mark(tile->getNeighborsInRangeCached(4), centreWithinFour);
            }
        }
        found.clear();
    }
}

CitySiteSurvey::CitySiteSurvey(Player& player, const TileManager& map, ferun::core::ThreadPool& workers)
    : CitySiteSurvey(player, nullptr)
{
    FERUN_ASSERT(&map == &tiles);
    pool = &workers;
    const std::size_t slots = tiles.getAllocatedSize();
    ownYields.assign(slots, std::numeric_limits<double>::quiet_NaN());
    yields = &ownYields;
    tilesByID.assign(slots, nullptr);
    facts.assign(slots, 0);
    levels.assign(slots, 0);
    rings.resize(slots);
    // Marked from the cities' side: of two tiles off the map's edge, each lies within a range
    // list of the other alike, as the searches that made the lists never step onto the edge.
    // A tile on the edge is in no list at all, so a city's tile there marks nothing.
    const auto mark = [this](const std::vector<Tile*>& around, Fact fact) {
        for (const Tile* tile : around) {
            facts[tile->getID()] |= fact;
        }
    };
    tiles.forEach([&](const Tile& tile) {
        tilesByID[tile.getID()] = &tile;
        if (const City* city = tile.getCity(); city != nullptr && !tile.isOnMapEdge()) {
            mark(tile.getNeighborsInRangeCached(2), cityWithinTwo);
            if (findCityTile(*city) == &tile) {
                mark(tile.getNeighborsInRangeCached(4), centreWithinFour);
            }
        }
    });
    forEachTile([this](std::uint32_t id, const Tile& tile) {
        facts[id] |= readFacts(tile);
        levels[id] = tile.getLevel();
        rings[id] = readRing(tile);
    });
}

template <typename Body>
void CitySiteSurvey::forEachTile(const Body& body) const
{
    // Blocks of consecutive ids: a worker's tiles lie near each other on the map.
    constexpr std::size_t blockSize = 256;
    const std::size_t count = tilesByID.size();
    const std::size_t blocks = (count + blockSize - 1) / blockSize;
    pool->forEach(blocks, pool->getThreadCount(), [&](std::size_t block) {
        const std::size_t end = std::min(count, (block + 1) * blockSize);
        for (std::size_t id = block * blockSize; id < end; ++id) {
            if (const Tile* tile = tilesByID[id]) {
                body(static_cast<std::uint32_t>(id), *tile);
            }
        }
    });
}

CitySiteSurvey::Ring CitySiteSurvey::readRing(const Tile& tile)
{
    const std::vector<Tile*>& around = tile.getNeighborsInRangeCached(2);
    FERUN_ASSERT(around.size() <= ringCapacity);
    Ring ring;
    ring.adjacent = static_cast<std::uint8_t>(tile.getNeighborsInRangeCached(1).size());
    ring.size = static_cast<std::uint8_t>(around.size());
    for (std::size_t index = 0; index < around.size(); ++index) {
        ring.ids[index] = around[index]->getID();
    }
    return ring;
}

std::uint8_t CitySiteSurvey::readFacts(const Tile& tile) const
{
    std::uint8_t read = 0;
    if (tile.getLevel() >= 2) {
        read |= high;
    }
    if (tile.getFeatureByCategory(FeatureCategory::Resource) != nullptr) {
        read |= deposit;
    }
    if (tile.getFeatureByCategory(FeatureCategory::WireWeed) != nullptr) {
        read |= wireWeed;
    }
    if (hasExploredTile(player, tile)) {
        read |= explored | known;
    } else if (!live) {
        read |= known;
    }
    return read;
}

const CitySiteSurvey::Ring& CitySiteSurvey::getRing(const Tile& tile, Ring& buffer) const
{
    if (!rings.empty()) {
        return rings[tile.getID()];
    }
    const std::uint32_t id = tile.getID();
    if (map != nullptr && id < map->folds.size() && map->folds[id].stamp != 0 && &getTile(id) == &tile) {
        return map->folds[id].ring;
    }
    buffer = readRing(tile);
    return buffer;
}

const Tile& CitySiteSurvey::getTile(std::uint32_t id) const
{
    return tilesByID.empty() ? tiles.get(id) : *tilesByID[id];
}

bool CitySiteSurvey::has(std::uint32_t id, Fact fact) const
{
    if (!facts.empty()) {
        return (facts[id] & fact) != 0;
    }
    if (map != nullptr && id < map->facts.size()) {
        if (fact == known) {
            const std::vector<std::uint8_t>& flags = exploredTilesOf(player);
            return !live || (id < flags.size() && flags[id] != 0);
        }
        return (map->facts[id] & fact) != 0;
    }
    const Tile& tile = getTile(id);
    switch (fact) {
    case high:
        return tile.getLevel() >= 2;
    case deposit:
        return tile.getFeatureByCategory(FeatureCategory::Resource) != nullptr;
    case wireWeed:
        return tile.getFeatureByCategory(FeatureCategory::WireWeed) != nullptr;
    case known:
        return !live || hasExploredTile(player, tile);
    default:
        // The marks of cities are asked through isNearCity only.
        return false;
    }
}

std::uint32_t CitySiteSurvey::getLevel(std::uint32_t id) const
{
    if (!levels.empty()) {
        return levels[id];
    }
    return map != nullptr && id < map->levels.size() ? map->levels[id] : tiles.get(id).getLevel();
}

bool CitySiteSurvey::isGroundFit(const Tile& site, const Ring& ring) const
{
    switch (rule) {
    case GroundRule::tomb:
        return site.getFeatureByCategory(FeatureCategory::OssurnTomb) != nullptr;
    case GroundRule::gate: {
        const Unit* unit = site.getUnit();
        return unit != nullptr && findUnitType(*unit) != nullptr &&
               findUnitType(*unit)->ferun::core::XMLResource::getName() == factionOf(player).getLumveyGate();
    }
    case GroundRule::rough:
        break;
    }
    // At most one rough neighbour: low, a cliff of two levels or more, or wire weed.
    const auto level = static_cast<std::int64_t>(site.getLevel());
    int rough = 0;
    for (std::size_t index = 0; index < ring.adjacent; ++index) {
        const std::uint32_t id = ring.ids[index];
        const auto next = static_cast<std::int64_t>(getLevel(id));
        const std::int64_t step = next - level;
        if (next < 2 || step >= 2 || step <= -2 || has(id, wireWeed)) {
            if (++rough > 1) {
                return false;
            }
        }
    }
    return true;
}

bool CitySiteSurvey::isNearCity(const Tile& site) const
{
    if (!facts.empty() || (map != nullptr && site.getID() < map->facts.size())) {
        return has(site.getID(), static_cast<Fact>(cityWithinTwo | centreWithinFour));
    }
    for (const Tile* tile : site.getNeighborsInRangeCached(4)) {
        if (tile->getCity() != nullptr && findCityTile(*tile->getCity()) == tile) {
            return true;
        }
    }
    for (const Tile* tile : site.getNeighborsInRangeCached(2)) {
        if (tile->getCity() != nullptr) {
            return true;
        }
    }
    return false;
}

bool CitySiteSurvey::isOpen(const Tile& site)
{
    return !site.isOnMapEdge() && site.getLevel() >= 2 && site.getCity() == nullptr && site.getDistanceToMapEdge() >= 3;
}

bool CitySiteSurvey::qualifies(const Tile& site, const Ring& ring) const
{
    return qualifiesByTiles(site, ring) && hasFreeSlots(site);
}

bool CitySiteSurvey::qualifiesByTiles(const Tile& site, const Ring& ring) const
{
    // Every test that refuses a site is free of side effects, so the cheap ones go first (the
    // site's own, then its neighbours') and the building slots, which walk the modifiers, are
    // worked out only for a tile that passed all the others.
    if (!isOpen(site) || !isGroundFit(site, ring) || isNearCity(site)) {
        return false;
    }
    // Of the tiles within two steps the player knows, at least seven high ones and a deposit.
    int highs = 0;
    int deposits = 0;
    // With the map's facts, each tile's three facts are one read of them and one of the
    // player's knowledge, as has() would answer each.
    const std::vector<std::uint8_t>& flags = exploredTilesOf(player);
    for (std::size_t index = 0; index < ring.size; ++index) {
        const std::uint32_t id = ring.ids[index];
        if (facts.empty() && map != nullptr && id < map->facts.size()) {
            if (!live || (id < flags.size() && flags[id] != 0)) {
                highs += (map->facts[id] & high) != 0 ? 1 : 0;
                deposits += (map->facts[id] & deposit) != 0 ? 1 : 0;
            }
        } else if (has(id, known)) {
            highs += has(id, high) ? 1 : 0;
            deposits += has(id, deposit) ? 1 : 0;
        }
    }
    return highs >= 7 && deposits != 0;
}

bool CitySiteSurvey::hasFreeSlots(const Tile& site) const
{
    // A fold kept with the map's facts gives every player the same slots.
    const std::uint32_t id = site.getID();
    const bool kept = map != nullptr && id < map->folds.size() && map->folds[id].slotsShared && &getTile(id) == &site;
    // Signed: more used slots than the tile has is no site either.
    const auto free = static_cast<std::int64_t>(kept ? map->folds[id].slots : site.getBuildingSlots(&player)) -
                      static_cast<std::int64_t>(site.getUsedBuildingSlots());
    return free >= 2;
}

double CitySiteSurvey::getYield(std::uint32_t id)
{
    if (yields == nullptr || id >= yields->size()) {
        return readYield(id);
    }
    double& kept = (*yields)[id];
    if (std::isnan(kept)) {
        kept = readYield(id);
    }
    return kept;
}

double CitySiteSurvey::readYield(std::uint32_t id)
{
    // The map's terms were folded for a high tile, and its level, deposit and wire weed read
    // with them.
    if (map != nullptr && id < map->folds.size() && map->folds[id].yieldsShared && id < map->levels.size() &&
        map->levels[id] >= 2) {
        if (!weighing) {
            weighing = TileYieldTerms::getWeighing(player);
        }
        return map->folds[id].yields.getYield(*weighing, (map->facts[id] & deposit) != 0, (map->facts[id] & wireWeed) != 0);
    }
    return getTile(id).getResourceYield(player);
}

double CitySiteSurvey::getUnknownYield()
{
    std::call_once(unknownLooked, [this]() {
        unknown = 0.25 * worldParametersOf(worldOf(player)).getModifierOptions("landMasses").getActive().getModifier() +
                  0.25;
    });
    return unknown;
}

template <typename YieldOf>
double CitySiteSurvey::sumYields(const Tile& site, const Ring& ring, YieldOf yieldOf)
{
    // Three steps from the map's edge, the search that filled the range lists met no edge tile:
    // the tiles of the first step, the direct neighbours, lead the list of two steps.
    double total = 10.0 * yieldOf(site.getID());
    double weights = 10.0;
    for (std::size_t index = 0; index < ring.size; ++index) {
        const std::uint32_t id = ring.ids[index];
        const double weight = index < ring.adjacent ? 1.0 : 0.75;
        const double value = has(id, known) ? yieldOf(id) : getUnknownYield();
        total += value * weight;
        weights += weight;
    }
    double score = total / weights;
    if (isComputerPlayer(player) && strategyReadingsOf(player).getWeight(5) > 0.0) {
        score += 1.0;
    }
    return score;
}

double CitySiteSurvey::score(const Tile& site)
{
    bool refusedByTiles = false;
    return score(site, refusedByTiles);
}

double CitySiteSurvey::score(const Tile& site, bool& refusedByTiles)
{
    refusedByTiles = true;
    if (!isOpen(site)) {
        return 0.0;
    }
    Ring buffer;
    const Ring& ring = getRing(site, buffer);
    if (!qualifiesByTiles(site, ring)) {
        return 0.0;
    }
    refusedByTiles = false;
    if (!hasFreeSlots(site)) {
        return 0.0;
    }
    return sumYields(site, ring, [this](std::uint32_t id) { return getYield(id); });
}

std::vector<double> CitySiteSurvey::scoreExplored()
{
    FERUN_ASSERT(pool != nullptr);
    const std::size_t count = tilesByID.size();
    std::vector<std::uint8_t> sites(count, 0);
    // A site's own yield is worked out at once, while the walk of its building slots has left
    // its neighbours in the cache.
    forEachTile([&](std::uint32_t id, const Tile& tile) {
        if (has(id, explored) && qualifies(tile, rings[id])) {
            sites[id] = 1;
            ownYields[id] = tile.getResourceYield(player);
        }
    });
    // The other yields the sites ask for: those of the known tiles within two steps. Lists of
    // non-edge tiles hold each other alike and a site is never on the edge, so a tile looks for
    // sites among its own list.
    forEachTile([&](std::uint32_t id, const Tile& tile) {
        const Ring& ring = rings[id];
        if (sites[id] == 0 && has(id, known) && !tile.isOnMapEdge() &&
            std::any_of(ring.ids.begin(), ring.ids.begin() + ring.size,
                        [&sites](std::uint32_t near) { return sites[near] != 0; })) {
            ownYields[id] = tile.getResourceYield(player);
        }
    });
    std::vector<double> scores(count, 0.0);
    forEachTile([&](std::uint32_t id, const Tile& tile) {
        if (sites[id] != 0) {
            // Every yield asked for is known by now: reading never writes.
            scores[id] = sumYields(tile, rings[id], [this](std::uint32_t near) {
                const double value = ownYields[near];
                return std::isnan(value) ? tiles.get(near).getResourceYield(player) : value;
            });
        }
    });
    return scores;
}

} // namespace brennix::world
