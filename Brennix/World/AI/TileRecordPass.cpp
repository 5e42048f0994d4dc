#include "Brennix/World/AI/TileRecordPass.h"

#include "Brennix/Constants.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/AI/SiteRefusals.h"
#include "Brennix/World/AI/TileData.h"
#include "Brennix/World/AI/ThreatSources.h"
#include "Brennix/World/AI/UnitStrengths.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Map/CitySiteSurvey.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/XMLResource.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <utility>

namespace brennix::world::ai {

namespace {

const std::string recordSynapseLink = "Morvrins/SynapseLink";
const std::string recordMorvrins = "Morvrins";
const std::string recordGhollari = "Ghollari";
const std::string recordRedoubt = "Oravi/LumveyRedoubt";
const std::string recordRaiderFortress = "Ghollari/RaiderFortress";

bool isNeutralGateUnit(const Unit& unit)
{
    const UnitType* type = unit.findType();
    return type != nullptr && type->ferun::core::XMLResource::getName() == brennix::unit::lumveyGate &&
           unit.getPlayer().isNeutral();
}

// A unit's value scaled by its health, with its cargo.
double strengthOf(const Unit& unit) { return UnitStrengths::of(unit); }

// How far from a tile the surroundings read the records: the strengths nearby.
constexpr std::uint32_t surroundingsReach = 4;
// How far from a tile the exploration value looks for land unexplored.
constexpr std::uint32_t explorationReach = 2;
static_assert(surroundingsReach == TileRecordPass::patternReach, "the pattern is the surroundings'");
static_assert(surroundingsReach <= TileManager::neighborIDReach, "the map keeps the ids of the surroundings' tiles");

// 0.99 to the power of a distance from the front: std::pow's own figures, worked out once for
// the distances a map holds.
double frontFalloff(std::uint32_t distance)
{
    static const std::array<double, 1024> powers = [] {
        std::array<double, 1024> table{};
        for (std::size_t step = 0; step < table.size(); ++step) {
            table[step] = std::pow(0.99, static_cast<double>(step));
        }
        return table;
    }();
    return distance < powers.size() ? powers[distance] : std::pow(0.99, static_cast<double>(distance));
}

// Whether the record's strengths hold anything to add: -0.0 and 0.0 add nothing to a sum that is
// not -0.0.
bool holdsStrength(const TileRecordPass::Strengths& strength) { return strength.enemy != 0.0 || strength.own != 0.0; }

// Calls the function with the id of each tile within reach of the tile, in the order of its range
// cache: read side by side from the map where it keeps them, else off the tiles. The marks of
// the passes read thousands of these a pass, and the tiles around are mostly out of the cache.
template <typename Function>
void forEachIDInRange(const TileManager& tiles, const Tile& tile, std::uint32_t reach, const Function& function)
{
    const std::vector<Tile*>& around = tile.getNeighborsInRangeCached(reach);
    const std::span<const std::uint32_t> ids = tiles.getNeighborIDs(tile.getID(), reach);
    if (ids.size() == around.size() && tiles.find(tile.getID()) == &tile) {
        for (const std::uint32_t id : ids) {
            function(id);
        }
        return;
    }
    for (const Tile* near : around) {
        function(near->getID());
    }
}

} // namespace

std::size_t TileRecordPass::begin()
{
    Player& player = strategy.getPlayer();
    World& world = player.getWorld();
    const TileManager& tiles = world.getTileManager();
    const PlayerManager& players = world.getPlayerManager();

    gatesAllowed = false;
    marks.clear();
    players.forEach([&](Player& other) {
        if (!other.isAlly(player)) {
            return;
        }
        const Faction* faction = other.findFaction();
        gatesAllowed = gatesAllowed || (faction != nullptr && !faction->getLumveyGate().empty());
        for (const std::uint32_t id : other.getMarkedTiles()) {
            if (const Tile* marked = tiles.find(id)) {
                marks.push_back(marked);
            }
        }
    });
    const Faction* faction = player.findFaction();
    const std::string factionName = faction != nullptr ? faction->ferun::core::XMLResource::getName() : std::string();
    isMorvrins = factionName == recordMorvrins;

    // The tiles with a record that the player has explored, in id order, found by their flags:
    // the tiles themselves are not read.
    explored.clear();
    const std::vector<std::uint8_t>& flags = player.getExploredTiles();
    const std::size_t end = std::min({flags.size(), strategy.getTileDataCount(), tiles.getAllocatedSize()});
    for (std::size_t id = 0; id < end; ++id) {
        if (flags[id] != 0) {
            if (Tile* tile = tiles.find(static_cast<std::uint32_t>(id))) {
                explored.push_back(tile);
            }
        }
    }
    // A step to a neighbour moves at most one row and one column.
    reachSpan = surroundingsReach * (static_cast<std::uint32_t>(tiles.getWidth()) + 1);
    readPatterns();

    // A tile is within a unit's reach when the unit's tile is within the tile's: the ranges
    // count steps over tiles off the map's edge both ways, and a tile on the edge, which no
    // range holds, is always looked at.
    const std::size_t slots = tiles.getAllocatedSize();
    // A tile with one such tile near it has its threat from that one alone (the units in a
    // transport's cargo stand on its tile).
    threatened.assign(slots, 0);
    threatSources.resize(slots);
    enemyBits.assign(std::size_t{gridHeight} * rowWords, 0);
    world.getUnitManager().forEach([&](const Unit& unit) {
        const Tile* tile = unit.findTile();
        const Unit* standing = tile != nullptr ? tile->getUnit() : nullptr;
        if (standing == nullptr || !standing->getPlayer().isEnemy(player)) {
            return;
        }
        if (const std::uint32_t id = tile->getID(); id < std::uint64_t{gridWidth} * gridHeight) {
            enemyBits[std::size_t{id / gridWidth} * rowWords + id % gridWidth / 64] |= std::uint64_t{1} << (id % gridWidth % 64);
        }
        forEachIDInRange(tiles, *tile, PlayerStrategy::threatReach, [&](std::uint32_t id) {
            if (id >= slots) {
                return;
            }
            if (threatened[id] == 0) {
                threatened[id] = 1;
                threatSources[id] = tile;
            } else if (threatSources[id] != tile) {
                threatened[id] = 2;
            }
        });
    });
    unexploredNear.clear();
    if (slots - std::min(slots, explored.size()) < explored.size()) {
        unexploredNear.assign(slots, 0);
        for (std::size_t id = 0; id < slots; ++id) {
            if (id < flags.size() && flags[id] != 0) {
                continue;
            }
            const Tile* unexplored = tiles.find(static_cast<std::uint32_t>(id));
            if (unexplored == nullptr || unexplored->getLevel() < 2) {
                continue;
            }
            forEachIDInRange(tiles, *unexplored, explorationReach, [&](std::uint32_t near) {
                if (near < slots) {
                    unexploredNear[near] = 1;
                }
            });
        }
    }
    if (strengthNearSize < slots) {
        strengthNear = std::make_unique<std::atomic<bool>[]>(slots);
        strengthNearSize = slots;
    }
    for (std::size_t id = 0; id < strengthNearSize; ++id) {
        strengthNear[id].store(false, std::memory_order_relaxed);
    }
    strengths.assign(slots, Strengths{});
    const std::size_t words = std::size_t{gridHeight} * rowWords;
    if (strengthBitsSize < words) {
        strengthBits = std::make_unique<std::atomic<std::uint64_t>[]>(words);
        strengthBitsSize = words;
    }
    for (std::size_t word = 0; word < strengthBitsSize; ++word) {
        strengthBits[word].store(0, std::memory_order_relaxed);
    }

    strategy.getSiteRefusals().refresh(player, tiles, siteFacts);

    // Gate factions found their cities with an action of their own; until it is unlocked no
    // site is worth anything to them.
    gateFaction = factionName == recordGhollari || factionName == brennix::faction::oravi;
    gateUnlocked = false;
    if (gateFaction) {
        const action::Action* action = player.getActions().find(recordRedoubt);
        if (action == nullptr) {
            action = player.getActions().find(recordRaiderFortress);
        }
        FERUN_ASSERT(action);
        gateUnlocked = action->isUnlocked();
    }
    return explored.size();
}

void TileRecordPass::setRecords(std::size_t first, std::size_t last, std::vector<double>& yields) const
{
    Player& player = strategy.getPlayer();
    // One yield per tile for the whole pass over the city sites.
    const std::size_t slots = player.getWorld().getTileManager().getAllocatedSize();
    if (yields.size() < slots) {
        yields.resize(slots, std::numeric_limits<double>::quiet_NaN());
    }
    last = std::min(last, explored.size());
    // One survey for the range (Tile::getCitySiteScore makes one per tile): what it learns once,
    // the player's ground rule and the guess for unknown land, is the same for every site.
    CitySiteSurvey sites(player, &yields, siteFacts);
    SiteRefusals& refusals = strategy.getSiteRefusals();
    for (std::size_t index = first; index < last; ++index) {
        Tile* tile = explored[index];
        TileData& record = strategy.getTileData(*tile);
        record.targetable = 1.0;
        record.safety = 1.0;
        record.outpostValue = 0.0;
        // A tile refused by the tiles alone whose facts stayed is refused again.
        if (refusals.isRefused(tile->getID())) {
            record.citySiteScore = 0.0;
        } else {
            bool refusedByTiles = false;
            record.citySiteScore = sites.score(*tile, refusedByTiles);
            refusals.keep(tile->getID(), refusedByTiles);
        }
        record.enemyStrengthNearby = 0.0;
        record.explorationValue = 0.0;
        record.stagingValue = 1.0;
        record.needsAttention = false;
        record.ownStrength = 0.0;
        record.ownStrengthNearby = 0.0;
        record.claimant = TileData::noClaimant;
        if (const Unit* enemy = tile->getAttackableUnit(player, false)) {
            if (gatesAllowed && isNeutralGateUnit(*enemy)) {
                record.targetable = 0.0;
                record.enemyStrength = 0.0;
            } else {
                record.enemyStrength = strengthOf(*enemy);
            }
        } else if (const Unit* ally = tile->getAlliedUnit(player); ally != nullptr && !ally->isDead()) {
            record.ownStrength = ally->getHitpoints() >= 0.9 * ally->getHitpointsMax() ? strengthOf(*ally) : 0.0;
            record.enemyStrength = 0.0;
        } else if (player.isVisible(*tile)) {
            record.enemyStrength = 0.0;
        }
        // Out of sight, the enemy last seen there is still there.
        if (isMorvrins) {
            bool own = false;
            bool any = false;
            tile->getTraits().forEach([&](const Trait& trait) {
                if (trait.getType().ferun::core::XMLResource::getName() == recordSynapseLink) {
                    any = true;
                    own = own || trait.getSourcePlayer() == &player;
                }
            });
            if (own) {
                record.synapseLinked = true;
            } else if (!any) {
                record.synapseLinked = false;
            }
        }
        double proximity = marks.empty() ? 1.0 : 0.0;
        for (const Tile* marked : marks) {
            proximity = std::max(proximity, std::pow(0.75, static_cast<double>(tile->getDistance(*marked))));
        }
        record.markProximity = proximity;
        if (tile->getID() < strengths.size()) {
            strengths[tile->getID()] = Strengths{record.enemyStrength, record.ownStrength};
            if (holdsStrength(strengths[tile->getID()]) && tile->getID() < std::uint64_t{gridWidth} * gridHeight) {
                const std::uint32_t row = tile->getID() / gridWidth;
                const std::uint32_t column = tile->getID() % gridWidth;
                strengthBits[std::size_t{row} * rowWords + column / 64].fetch_or(std::uint64_t{1} << (column % 64),
                                                                                  std::memory_order_relaxed);
            }
        }
        // The surroundings of the tiles around read this record's strengths. A worker setting
        // them reads these marks only once the records of every tile within reach are set.
        if (record.enemyStrength != 0.0 || record.ownStrength != 0.0) {
            const auto mark = [this](std::uint32_t near) {
                if (near < strengthNearSize) {
                    strengthNear[near].store(true, std::memory_order_relaxed);
                }
            };
            mark(tile->getID());
            forEachIDInRange(player.getWorld().getTileManager(), *tile, surroundingsReach, mark);
        }
    }
}

bool TileRecordPass::hasStrengthNear(const Tile& tile) const
{
    return tile.isOnMapEdge() || tile.getID() >= strengthNearSize ||
           strengthNear[tile.getID()].load(std::memory_order_relaxed);
}

bool TileRecordPass::hasUnexploredNear(const Tile& tile) const
{
    return unexploredNear.empty() || tile.isOnMapEdge() || tile.getID() >= unexploredNear.size() ||
           unexploredNear[tile.getID()] != 0;
}

double TileRecordPass::getThreat(const Tile& tile) const
{
    if (!isThreatened(tile)) {
        return 0.0;
    }
    if (threats == nullptr) {
        return strategy.getThreat(tile);
    }
    // Off the map's edge the ranges hold each other's tiles: the one tile with an enemy within
    // whose reach this one lies is the one within this one's reach. A tile on the edge is within
    // no tile's reach, though tiles lie within its own.
    const std::uint32_t id = tile.getID();
    if (id < threatened.size() && threatened[id] == 1 && !tile.isOnMapEdge() && !threatSources[id]->isOnMapEdge()) {
        return threats->getThreatFrom(*threatSources[id], tile, strategy.getPlayer());
    }
    // Within reach of several: the tiles with an enemy on them, in the order of the tile's list.
    const TileManager& tiles = strategy.getPlayer().getWorld().getTileManager();
    const std::vector<Tile*>& around = tile.getNeighborsInRangeCached(PlayerStrategy::threatReach);
    std::uint64_t found = 0;
    const auto word = [this](std::size_t index) { return enemyBits[index]; };
    const std::span<const std::uint32_t> ids = tiles.getNeighborIDs(id, surroundingsReach);
    if (tiles.getNeighborIDs(id, PlayerStrategy::threatReach).size() == around.size() &&
        findPlaces(tile, ids, word, around.size(), found)) {
        // Only the first count are set and read. Where the map holds the tile, the sources are
        // found by their ids, from the map's table, rather than from the tile's list.
        std::array<const Tile*, Pattern::tiles> sources;
        std::size_t count = 0;
        const bool byID = tiles.find(id) == &tile;
        for (; found != 0; found &= found - 1) {
            const auto place = static_cast<std::size_t>(std::countr_zero(found));
            sources[count++] = byID ? tiles.find(ids[place]) : around[place];
        }
        return threats->getThreatFromEach(std::span<const Tile* const>(sources.data(), count), tile, strategy.getPlayer());
    }
    return threats->getThreat(tile, strategy.getPlayer());
}

bool TileRecordPass::isThreatened(const Tile& tile) const
{
    return tile.isOnMapEdge() || tile.getID() >= threatened.size() || threatened[tile.getID()] != 0;
}

void TileRecordPass::setSurroundings(std::size_t first, std::size_t last) const
{
    Player& player = strategy.getPlayer();
    const TileManager& tiles = player.getWorld().getTileManager();
    const Tile* frontTile = strategy.getFrontTile();
    last = std::min(last, explored.size());
    for (std::size_t index = first; index < last; ++index) {
        Tile* tile = explored[index];
        TileData& record = strategy.getTileData(*tile);
        double enemyNearby = record.enemyStrength;
        double ownNearby = record.ownStrength;
        if (hasStrengthNear(*tile)) {
            const std::uint32_t id = tile->getID();
            std::uint32_t lowest = id;
            std::uint32_t highest = id;
            // The same tiles in the same order, read by id where the map keeps their ids.
            const std::vector<Tile*>& around = tile->getNeighborsInRangeCached(surroundingsReach);
            const std::span<const std::uint32_t> ids = tiles.getNeighborIDs(id, surroundingsReach);
            const auto add = [&](std::uint32_t near) {
                lowest = std::min(lowest, near);
                highest = std::max(highest, near);
                if (near < strengths.size()) {
                    const Strengths& strength = strengths[near];
                    enemyNearby += strength.enemy;
                    ownNearby += strength.own;
                }
            };
            // A sum that starts at -0.0 (or below) is walked in full: adding 0.0 to -0.0 is not
            // adding nothing. The pattern's tiles lie within the span.
            const bool skipsZeros = !std::signbit(enemyNearby) && !std::signbit(ownNearby);
            if (!skipsZeros || ids.size() != around.size() || !addStrengthsNear(*tile, ids, enemyNearby, ownNearby)) {
                if (ids.size() == around.size() && skipsZeros) {
                    // Near the map's edge, where the pattern does not fit: the strengths that
                    // hold nothing leave sums that do not start at -0.0 as they are.
                    for (const std::uint32_t near : ids) {
                        lowest = std::min(lowest, near);
                        highest = std::max(highest, near);
                        if (near < strengths.size() && holdsStrength(strengths[near])) {
                            enemyNearby += strengths[near].enemy;
                            ownNearby += strengths[near].own;
                        }
                    }
                } else if (ids.size() == around.size()) {
                    for (const std::uint32_t near : ids) {
                        add(near);
                    }
                } else {
                    for (const Tile* near : around) {
                        add(near->getID());
                    }
                }
                // Other workers may still be setting the records beyond this span.
                FERUN_ASSERT(lowest + reachSpan >= id && highest <= std::uint64_t{id} + reachSpan);
            }
        }
        record.enemyStrengthNearby = enemyNearby;
        record.ownStrengthNearby = ownNearby;

        const Unit* occupant = tile->getUnit();
        record.outpostValue = tile->isOutpostCapturableBy(player) &&
                                      !(occupant != nullptr && (occupant->isImmobile() || occupant->isVisibleTo(player)))
                                  ? 1.0
                                  : 0.0;

        const bool wireWeed = tile->getFeatureByCategory(FeatureCategory::WireWeed) != nullptr;
        const std::uint32_t tileID = tile->getID();
        const bool explorable = siteFacts != nullptr && tileID < siteFacts->explorable.size()
                                    ? siteFacts->explorable[tileID] != 0
                                    : tile->getLevel() >= 2 && tile->isExplorable();
        if (explorable) {
            record.explorationValue = 1.0;
        } else if (wireWeed) {
            record.explorationValue = 0.0;
        } else if (!hasUnexploredNear(*tile)) {
            record.explorationValue = 0.0;
        } else {
            double value = 0.0;
            bool gateNear = false;
            // Where the map keeps the ids around and the levels, the tiles still to explore are
            // counted by id, side by side, without a branch; the tiles themselves are read only
            // for a gate faction's gates. Every tile adds the same, so the count gives the sum.
            const std::vector<Tile*>& around = tile->getNeighborsInRangeCached(explorationReach);
            const std::span<const std::uint32_t> ids = tiles.getNeighborIDs(tile->getID(), explorationReach);
            const std::vector<std::uint32_t>& levels = tiles.getLevels();
            const std::vector<std::uint8_t>& flags = player.getExploredTiles();
            // The flags run up to the last tile explored.
            const auto unexplored = [&flags](std::uint32_t near) { return near >= flags.size() || flags[near] == 0; };
            if (ids.size() == around.size() && levels.size() == tiles.getAllocatedSize() && tiles.find(tile->getID()) == tile) {
                std::uint32_t count = 0;
                for (const std::uint32_t near : ids) {
                    count += static_cast<std::uint32_t>(near < levels.size() && levels[near] >= 2 && unexplored(near));
                }
                for (std::uint32_t added = 0; added < count; ++added) {
                    value += 1.0 / 36.0;
                }
                for (std::size_t place = 0; gateFaction && count > 0 && !gateNear && place < ids.size(); ++place) {
                    const std::uint32_t near = ids[place];
                    const Unit* unit = around[place]->getUnit();
                    gateNear = near < levels.size() && levels[near] >= 2 && unexplored(near) && unit != nullptr &&
                               isNeutralGateUnit(*unit);
                }
            } else {
                for (const Tile* near : around) {
                    if (near->getLevel() >= 2 && !player.hasExplored(*near)) {
                        value += 1.0 / 36.0;
                        const Unit* unit = near->getUnit();
                        gateNear = gateNear || (unit != nullptr && isNeutralGateUnit(*unit));
                    }
                }
            }
            record.explorationValue = gateFaction && gateNear ? 2.0 * value : value;
        }

        const double threat = getThreat(*tile);
        record.safety = enemyNearby > 0.0 ? 1.0 / (1.0 + threat) : 1.0;
        if (wireWeed || enemyNearby > ownNearby || threat > 0.0) {
            record.stagingValue = 0.0;
        } else {
            record.stagingValue *= strategy.getStrengthRatio(*tile);
            if (frontTile != nullptr) {
                record.stagingValue *= frontFalloff(tile->getDistance(*frontTile));
            }
        }

        if (record.outpostValue > 0.0 || record.explorationValue > 0.0 || enemyNearby > 0.0) {
            record.needsAttention = true;
        } else {
            record.needsAttention = false;
            // The map counts the units beside every tile it keeps: a tile away from the edge,
            // whose neighbours are its range, with none beside it has no unit to capture there.
            const std::vector<std::uint8_t>& occupancy = tiles.getOccupancy();
            const std::uint32_t id = tile->getID();
            const bool noneBeside = occupancy.size() == tiles.getAllocatedSize() && id < occupancy.size() &&
                                    occupancy[id] < TileManager::occupiedNeighborUnit && !tile->isOnMapEdge() &&
                                    tiles.find(id) == tile;
            if (!noneBeside) {
                for (const Tile* near : tile->getNeighborsInRangeCached(1)) {
                    if (near->getCapturableUnit(player, false) != nullptr) {
                        record.needsAttention = true;
                        break;
                    }
                }
            }
        }

        if (gateFaction && record.citySiteScore > 0.0 &&
            (!gateUnlocked || record.explorationValue > 0.25 ||
             (!(ownNearby == 0.0 && enemyNearby == 0.0) && strategy.getStrengthRatio(*tile) < 0.5))) {
            record.citySiteScore = 0.0;
        }
    }
}

void TileRecordPass::readPatterns()
{
    const TileManager& tiles = strategy.getPlayer().getWorld().getTileManager();
    gridWidth = static_cast<std::uint32_t>(tiles.getWidth());
    gridHeight = static_cast<std::uint32_t>(tiles.getHeight());
    rowWords = (gridWidth + 63) / 64;
    constexpr auto reach = static_cast<std::int32_t>(patternReach);
    for (std::uint32_t parity = 0; parity < patterns.size(); ++parity) {
        Pattern& pattern = patterns[parity];
        pattern.valid = false;
        // Read off a tile whose surroundings keep clear of the map's edge, which no range holds.
        const std::uint32_t row = patternReach + 2 + parity;
        const std::uint32_t column = gridWidth / 2;
        if (column <= patternReach + 1 || column + patternReach + 2 >= gridWidth || row + patternReach + 2 >= gridHeight) {
            continue;
        }
        const std::uint32_t id = row * gridWidth + column;
        const std::span<const std::uint32_t> ids = tiles.getNeighborIDs(id, patternReach);
        if (id >= tiles.getAllocatedSize() || ids.size() != Pattern::tiles) {
            continue;
        }
        for (std::array<std::uint8_t, Pattern::columns>& places : pattern.places) {
            places.fill(Pattern::none);
        }
        pattern.first.fill(std::numeric_limits<std::int32_t>::max());
        pattern.last.fill(std::numeric_limits<std::int32_t>::min());
        bool valid = true;
        for (std::size_t place = 0; place < ids.size() && valid; ++place) {
            const auto rows = static_cast<std::int32_t>(ids[place] / gridWidth) - static_cast<std::int32_t>(row);
            const auto columns = static_cast<std::int32_t>(ids[place] % gridWidth) - static_cast<std::int32_t>(column);
            if (rows < -reach || rows > reach || columns < -Pattern::rows || columns > Pattern::rows) {
                valid = false;
                break;
            }
            std::uint8_t& placed = pattern.places[static_cast<std::size_t>(rows + reach)][static_cast<std::size_t>(columns + Pattern::rows)];
            const std::int64_t offset = std::int64_t{ids[place]} - std::int64_t{id};
            pattern.offsets[place] = static_cast<std::uint32_t>(offset);
            valid = placed == Pattern::none && static_cast<std::uint64_t>(std::abs(offset)) <= reachSpan;
            placed = static_cast<std::uint8_t>(place);
            std::int32_t& first = pattern.first[static_cast<std::size_t>(rows + reach)];
            std::int32_t& last = pattern.last[static_cast<std::size_t>(rows + reach)];
            first = std::min(first, columns);
            last = std::max(last, columns);
        }
        // Each row's tiles side by side, to be read a row at a time; the tile itself, which its
        // list leaves out, is the one gap.
        pattern.leftmost = 0;
        pattern.rightmost = 0;
        for (std::size_t rows = 0; rows < pattern.first.size() && valid; ++rows) {
            for (std::int32_t columns = pattern.first[rows]; columns <= pattern.last[rows]; ++columns) {
                const bool own = rows == static_cast<std::size_t>(reach) && columns == 0;
                valid = valid && (own || pattern.places[rows][static_cast<std::size_t>(columns + Pattern::rows)] != Pattern::none);
            }
            if (pattern.first[rows] <= pattern.last[rows]) {
                pattern.leftmost = std::min(pattern.leftmost, pattern.first[rows]);
                pattern.rightmost = std::max(pattern.rightmost, pattern.last[rows]);
            }
        }
        pattern.valid = valid;
    }
}

template <typename Word>
bool TileRecordPass::findPlaces(const Tile& tile, std::span<const std::uint32_t> ids, const Word& word, std::size_t within,
                                std::uint64_t& found) const
{
    const std::uint32_t id = tile.getID();
    if (gridWidth == 0 || ids.size() != Pattern::tiles) {
        return false;
    }
    const std::uint32_t row = id / gridWidth;
    const auto column = static_cast<std::int64_t>(id % gridWidth);
    const Pattern& pattern = patterns[row & 1U];
    if (!pattern.valid || row < patternReach || row + patternReach >= gridHeight || column + pattern.leftmost < 0 ||
        column + pattern.rightmost >= std::int64_t{gridWidth}) {
        return false;
    }
    // Every offset lands on the grid here: the ids are the pattern's when no bit differs.
    std::uint32_t differ = 0;
    for (std::size_t place = 0; place < Pattern::tiles; ++place) {
        differ |= ids[place] ^ (id + pattern.offsets[place]);
    }
    if (differ != 0) {
        return false;
    }
    // A row at a time, each tile found marked by its place in the list.
    found = 0;
    for (std::size_t rows = 0; rows < pattern.first.size(); ++rows) {
        const std::int32_t first = pattern.first[rows];
        const std::int32_t last = pattern.last[rows];
        if (first > last) {
            continue;
        }
        const std::uint64_t gridRow = row + rows - patternReach;
        const auto from = static_cast<std::uint64_t>(column + first);
        const auto length = static_cast<std::uint32_t>(last - first + 1);
        const std::size_t index = gridRow * rowWords + from / 64;
        const auto shift = static_cast<std::uint32_t>(from % 64);
        std::uint64_t bits = word(index) >> shift;
        if (shift + length > 64) {
            bits |= word(index + 1) << (64 - shift);
        }
        bits &= (std::uint64_t{1} << length) - 1;
        while (bits != 0) {
            const auto bit = static_cast<std::int32_t>(std::countr_zero(bits));
            // The tile itself is not in its list.
            const std::uint8_t place = pattern.places[rows][static_cast<std::size_t>(first + bit + Pattern::rows)];
            if (place != Pattern::none && place < within) {
                found |= std::uint64_t{1} << place;
            }
            bits &= bits - 1;
        }
    }
    return true;
}

bool TileRecordPass::addStrengthsNear(const Tile& tile, std::span<const std::uint32_t> ids, double& enemy, double& own) const
{
    std::uint64_t found = 0;
    const auto word = [this](std::size_t index) { return strengthBits[index].load(std::memory_order_relaxed); };
    if (!findPlaces(tile, ids, word, Pattern::tiles, found)) {
        return false;
    }
    // The tile's own strengths start the sums; then the list's order.
    double enemySum = enemy;
    double ownSum = own;
    for (; found != 0; found &= found - 1) {
        const Strengths& strength = strengths[ids[static_cast<std::size_t>(std::countr_zero(found))]];
        enemySum += strength.enemy;
        ownSum += strength.own;
    }
    enemy = enemySum;
    own = ownSum;
    return true;
}

std::pair<std::size_t, std::size_t> TileRecordPass::getRecordsRead(std::size_t from, std::size_t to) const
{
    to = std::min(to, explored.size());
    if (from >= to) {
        return {from, from};
    }
    const std::uint32_t firstID = explored[from]->getID();
    const std::uint32_t top = firstID > reachSpan ? firstID - reachSpan : 0;
    const std::uint64_t bottom = std::uint64_t{explored[to - 1]->getID()} + reachSpan;
    const auto first = std::partition_point(explored.begin(), explored.begin() + static_cast<std::ptrdiff_t>(from),
                                            [top](const Tile* tile) { return tile->getID() < top; });
    const auto last = std::partition_point(explored.begin() + static_cast<std::ptrdiff_t>(to), explored.end(),
                                           [bottom](const Tile* tile) { return tile->getID() <= bottom; });
    return {static_cast<std::size_t>(first - explored.begin()), static_cast<std::size_t>(last - explored.begin())};
}

void TileRecordPass::collectTileLists(std::size_t first, std::size_t last, std::vector<Tile*>& sites,
                                      std::vector<Tile*>& interest) const
{
    last = std::min(last, explored.size());
    for (std::size_t index = first; index < last; ++index) {
        Tile* tile = explored[index];
        const TileData& record = strategy.getTileData(*tile);
        if (record.citySiteScore > 0.0) {
            sites.push_back(tile);
        }
        if (record.needsAttention) {
            interest.push_back(tile);
        }
    }
}

void TileRecordPass::end() const
{
    Player& player = strategy.getPlayer();
    // A unit on its way claims its destination, so the others look elsewhere; the first unit in
    // unit order keeps the claim.
    for (const Unit* unit : player.getUnits()) {
        if (unit->isDead()) {
            continue;
        }
        const auto claim = [&](const Order& order) {
            const action::Action* action = order.findAction();
            if (action == nullptr || !action->isMovementOrder() || order.target == nullptr ||
                strategy.findTileData(*order.target) == nullptr || !player.hasExplored(*order.target)) {
                return;
            }
            TileData& record = strategy.getTileData(*order.target);
            if (record.claimant == TileData::noClaimant) {
                record.claimant = unit->getID();
            }
        };
        claim(unit->getCurrentOrder());
        for (const Order& order : unit->getOrders()) {
            claim(order);
        }
    }
}

void TileRecordPass::updateDeployTiles(PlayerStrategy& strategy)
{
    Player& player = strategy.getPlayer();
    const TileManager& tiles = player.getWorld().getTileManager();
    const Faction* faction = player.findFaction();
    if (faction == nullptr || !faction->usesRequisitions()) {
        return;
    }
    std::vector<Tile*> deployTiles;
    const std::vector<City*> cities = player.getCities();
    tiles.forEach([&](Tile& tile) {
        if (!player.isVisible(tile) || tile.getFeatureByCategory(FeatureCategory::Outpost) == nullptr) {
            return;
        }
        bool covered = false;
        for (const Tile* near : tile.getNeighborsInRangeCached(1)) {
            const Unit* unit = near->getUnit();
            if (unit != nullptr && &unit->getPlayer() == &player &&
                unit->getTraits().find(brennix::trait::harvestResourceFeatures) != nullptr) {
                covered = true;
            }
        }
        for (const City* city : cities) {
            covered = covered || tile.getDistance(city->getTile()) <= city->getRadius();
        }
        // An outpost nobody holds is there for the taking, like an enemy's.
        const Player* owner = tile.getPlayer();
        if (covered || (owner != nullptr && owner->isAlly(player) && owner != &player)) {
            return;
        }
        for (Tile* near : tile.getNeighborsInRangeCached(1)) {
            if (near->getLevel() > 1 && near->getCity() == nullptr && near->getUnit() == nullptr) {
                deployTiles.push_back(near);
            }
        }
    });
    strategy.setDeployTiles(std::move(deployTiles));
}

} // namespace brennix::world::ai
