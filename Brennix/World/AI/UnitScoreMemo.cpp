#include "Brennix/World/AI/UnitScoreMemo.h"

#include "Brennix/World/Action/Unit/Attack.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

namespace brennix::world::ai {

namespace {

thread_local UnitScoreMemo workerMemo;
thread_local UnitScoreMemo* openMemo = nullptr;

} // namespace

void UnitScoreMemo::Shared::clear()
{
    for (ForecastShard& shard : forecastShards) {
        const std::lock_guard<std::mutex> lock(shard.mutex);
        shard.forecasts.clear();
    }
    const std::lock_guard<std::mutex> lock(mutex);
    nearest.clear();
}

UnitScoreMemo::Shared::ForecastShard& UnitScoreMemo::Shared::getForecastShard(const Unit& unit, std::uint32_t tileID)
{
    return forecastShards[(std::size_t{unit.getID()} * 7 + tileID) % forecastShardCount];
}

UnitScoreMemo::Scope::Scope(Shared* shared)
{
    workerMemo.clear();
    workerMemo.shared = shared;
    openMemo = &workerMemo;
}

UnitScoreMemo::Scope::~Scope()
{
    openMemo = nullptr;
    workerMemo.clear();
    workerMemo.shared = nullptr;
}

UnitScoreMemo* UnitScoreMemo::find() { return openMemo; }

void UnitScoreMemo::forget()
{
    owner = nullptr;
    rangesKnown = false;
    movementKnown = false;
    hitpointsKnown = false;
    carriersKnown = false;
    forecasts.clear();
    // A new stamp makes every target read as unknown.
    if (++stamp == 0) {
        std::fill(targets.begin(), targets.end(), Target{});
        stamp = 1;
    }
}

void UnitScoreMemo::clear()
{
    forget();
    lastMove = nullptr;
    moveFacts = MoveFacts{};
    lastAttack = nullptr;
    lastAttackUnit = nullptr;
    targetMaxima.clear();
    capturables.clear();
    attackables.clear();
    nearest.clear();
    nearestPlayer = nullptr;
    nearestBytes = nullptr;
    nearestCount = 0;
}

void UnitScoreMemo::select(const Unit& unit)
{
    if (&unit != owner) {
        forget();
        owner = &unit;
    }
}

UnitScoreMemo::MoveFacts& UnitScoreMemo::getMoveFacts(const action::Action& move)
{
    if (&move != lastMove) {
        lastMove = &move;
        moveFacts = MoveFacts{};
    }
    return moveFacts;
}

std::uint32_t UnitScoreMemo::getRangeMax(const Unit& unit)
{
    select(unit);
    if (!rangesKnown) {
        rangeMax = unit.getRangeMax();
        rangeMin = unit.getRangeMin();
        rangesKnown = true;
    }
    return rangeMax;
}

std::uint32_t UnitScoreMemo::getRangeMin(const Unit& unit)
{
    getRangeMax(unit);
    return rangeMin;
}

double UnitScoreMemo::getMovementMax(const Unit& unit)
{
    select(unit);
    if (!movementKnown) {
        movementMax = unit.getMovementMax();
        movementKnown = true;
    }
    return movementMax;
}

double UnitScoreMemo::getHitpointsMax(const Unit& unit)
{
    select(unit);
    if (!hitpointsKnown) {
        hitpointsMax = unit.getHitpointsMax();
        hitpointsKnown = true;
    }
    return hitpointsMax;
}

void UnitScoreMemo::addForecasts(const Unit& unit, const Target& known, const Tile& targetTile, std::uint32_t tileID)
{
    const Unit& target = *known.unit;
    const std::pair<const Unit*, std::uint32_t> key{&unit, targetTile.getID()};
    Shared::ForecastShard* shard = shared != nullptr ? &shared->getForecastShard(unit, key.second) : nullptr;
    if (shard != nullptr) {
        const std::lock_guard<std::mutex> lock(shard->mutex);
        const auto found = shard->forecasts.find(key);
        if (found != shard->forecasts.end()) {
            forecasts.insert(forecasts.end(), found->second.begin(), found->second.end());
            return;
        }
    }
    const std::size_t start = forecasts.size();
    bool sized = false;
    Weapon::Sizes sizes;
    for (const Weapon* weapon : unit.getWeapons()) {
        if (weapon->isEnabled()) {
            if (!sized) {
                sizes = getSizes(unit, known, tileID);
                sized = true;
            }
            // The unit's weapons are its own; any other would ask the sizes of its own unit.
            forecasts.push_back(Armed{weapon, weapon->findUnit() == &unit
                                                  ? weapon->getForecast(target, targetTile, false, sizes)
                                                  : weapon->getForecast(target, targetTile, false)});
        }
    }
    forecasts.push_back(Armed{nullptr, {}});
    if (shard != nullptr) {
        const std::lock_guard<std::mutex> lock(shard->mutex);
        shard->forecasts.try_emplace(key, forecasts.begin() + static_cast<std::ptrdiff_t>(start), forecasts.end());
    }
}

const Unit* UnitScoreMemo::getCapturableUnit(const Tile& tile, std::uint32_t tileID, const Player& player)
{
    if (tileID >= capturables.size()) {
        capturables.resize(std::max<std::size_t>(tileID + 1, player.getWorld().getTileManager().getAllocatedSize()));
    }
    Capturable& kept = capturables[tileID];
    if (kept.player != &player) {
        kept = Capturable{&player, tile.getCapturableUnit(player, false)};
    }
    return kept.unit;
}

UnitScoreMemo::TargetMaximum& UnitScoreMemo::getTargetMaximum(const Unit& target, std::uint32_t tileID)
{
    if (tileID >= targetMaxima.size()) {
        targetMaxima.resize(std::max<std::size_t>(tileID + 1, targets.size()));
    }
    TargetMaximum& kept = targetMaxima[tileID];
    if (kept.unit != &target) {
        kept = TargetMaximum{&target, target.getGroupSizeMax(), target.getHitpointsMax(), target.getHitpointsMaxForGroupSize(1)};
    }
    return kept;
}

const Unit* UnitScoreMemo::getAttackableUnit(const Tile& tile, std::uint32_t tileID, const Player& player)
{
    if (tileID >= attackables.size()) {
        attackables.resize(std::max<std::size_t>(tileID + 1, player.getWorld().getTileManager().getAllocatedSize()));
    }
    Attackable& kept = attackables[tileID];
    if (kept.player != &player) {
        kept = Attackable{&player, tile.getAttackableUnit(player, false)};
    }
    return kept.unit;
}

bool UnitScoreMemo::findNearest(const TileManager& tiles, const Tile& tile, std::uint32_t range, const Player& player,
                                bool capturable)
{
    static_assert(reach == TileManager::neighborIDReach);
    if (range > reach) {
        return true;
    }
    if (&player != nearestPlayer) {
        // The shared tables change only under their lock, and a table once added stays.
        std::unique_lock<std::mutex> lock;
        std::vector<NearestTable>* tables = &nearest;
        if (shared != nullptr) {
            lock = std::unique_lock<std::mutex>(shared->mutex);
            tables = &shared->nearest;
        }
        auto kept = std::find_if(tables->begin(), tables->end(), [&player](const NearestTable& each) { return each.player == &player; });
        if (kept == tables->end()) {
            const std::size_t count = tiles.getAllocatedSize();
            auto bytes = std::make_unique<std::atomic<std::uint8_t>[]>(2 * count);
            for (std::size_t index = 0; index < 2 * count; ++index) {
                bytes[index].store(0, std::memory_order_relaxed);
            }
            tables->push_back(NearestTable{&player, count, std::move(bytes)});
            kept = tables->end() - 1;
        }
        nearestPlayer = &player;
        nearestBytes = kept->bytes.get();
        nearestCount = kept->count;
    }
    // A tile past those the tables were sized for is looked around by the score itself.
    if (tile.getID() >= nearestCount) {
        return true;
    }
    std::atomic<std::uint8_t>& slot = nearestBytes[2 * std::size_t{tile.getID()} + (capturable ? 1 : 0)];
    std::uint8_t kept = slot.load(std::memory_order_relaxed);
    if (const int known = tell(kept, range); known != unknown) {
        return known == 1;
    }
    // Where the map's ids of each range match the tile's own lists, and those of each range
    // begin the list of the reach, a look as far as a range visits the beginning of the reach's.
    std::array<std::size_t, reach + 1> ends{};
    for (std::uint32_t each = 0; each <= reach; ++each) {
        ends[each] = tiles.getNeighborIDs(tile.getID(), each).size();
        if (ends[each] != tile.getNeighborsInRangeCached(each).size() || (each > 0 && ends[each] < ends[each - 1])) {
            slot.store(cannotTell, std::memory_order_relaxed);
            return true;
        }
    }
    const std::span<const std::uint32_t> ids = tiles.getNeighborIDs(tile.getID(), reach);
    const std::vector<Tile*>& around = tile.getNeighborsInRangeCached(reach);
    const std::vector<const Unit*>& occupants = tiles.getOccupants();
    // On from the range up to which none is known to stand.
    const std::uint32_t looked = (kept & noneWithin) != 0 ? (kept & 0x0FU) : 0;
    for (std::size_t index = ends[looked]; index < ends[range]; ++index) {
        const std::uint32_t id = ids[index];
        // Whether the tile holds a unit is read as the score's look reads it.
        if (!(id < occupants.size() ? occupants[id] != nullptr : around[index]->getUnit() != nullptr)) {
            continue;
        }
        const Tile& near = *around[index];
        if ((capturable ? getCapturableUnit(near, id, player) : getAttackableUnit(near, id, player)) != nullptr) {
            std::uint32_t ring = 1;
            while (index >= ends[ring]) {
                ++ring;
            }
            slot.store(static_cast<std::uint8_t>(ring), std::memory_order_relaxed);
            return true;
        }
    }
    slot.store(static_cast<std::uint8_t>(noneWithin | range), std::memory_order_relaxed);
    return false;
}

double UnitScoreMemo::getTargetHitpointsMax(Target& target, std::uint32_t tileID)
{
    if (!target.maximumKnown) {
        target.hitpointsMax = getTargetMaximum(*target.unit, tileID).hitpointsMax;
        target.maximumKnown = true;
    }
    return target.hitpointsMax;
}

Weapon::Sizes UnitScoreMemo::getSizes(const Unit& unit, const Target& target, std::uint32_t tileID)
{
    select(unit);
    if (!carriersKnown) {
        carriers = unit.getCurrentGroupSize();
        carriersKnown = true;
    }
    const TargetMaximum& kept = getTargetMaximum(*target.unit, tileID);
    Weapon::Sizes sizes;
    sizes.carrier = &unit;
    sizes.target = target.unit;
    sizes.targetMembers = kept.members;
    sizes.targetHitpointsMax = kept.hitpointsMax;
    sizes.targetMemberHitpointsMax = kept.memberHitpointsMax;
    sizes.carriers = carriers;
    return sizes;
}

double UnitScoreMemo::getTargetScore(const action::Attack& attack, const Tile& from, const Tile& targetTile)
{
    return getTargetScore(attack, from, targetTile, targetTile.getID());
}

UnitScoreMemo::Target* UnitScoreMemo::findTarget(const action::Attack& attack, const Tile& targetTile, std::uint32_t targetID)
{
    // The attack's actor, asked once: it stays the same while the world stands still.
    if (&attack != lastAttack) {
        lastAttack = &attack;
        lastAttackUnit = attack.findUnit();
    }
    const Unit* unit = lastAttackUnit;
    const Player* player = unit != nullptr ? unit->findPlayer() : nullptr;
    if (player == nullptr) {
        return nullptr;
    }
    select(*unit);
    const std::uint32_t id = targetID;
    if (id >= targets.size()) {
        targets.resize(std::max<std::size_t>(id + 1, unit->getWorld().getTileManager().getAllocatedSize()));
    }
    Target& known = targets[id];
    if (known.stamp != stamp) {
        known = Target{stamp, 0};
        known.unit = getAttackableUnit(targetTile, id, *player);
    }
    return known.unit != nullptr ? &known : nullptr;
}

double UnitScoreMemo::getTargetScoreBound(const action::Attack& attack, const Tile& targetTile, std::uint32_t targetID)
{
    Target* known = findTarget(attack, targetTile, targetID);
    if (known == nullptr) {
        return 0.0;
    }
    // A rating grows with the damage, whose share of the target's hitpoints counts up to all.
    if (!known->boundKnown) {
        known->bound = action::Attack::rateTarget(*lastAttackUnit, getHitpointsMax(*lastAttackUnit), *known->unit,
                                                  getTargetHitpointsMax(*known, targetID), targetTile,
                                                  std::numeric_limits<double>::infinity());
        known->boundKnown = true;
    }
    return known->bound;
}

double UnitScoreMemo::getTargetScore(const action::Attack& attack, const Tile& from, const Tile& targetTile,
                                     std::uint32_t targetID)
{
    Target* found = findTarget(attack, targetTile, targetID);
    if (found == nullptr) {
        return 0.0;
    }
    // As the attack's own: its unit's expected damage from the tile to the attackable unit there,
    // rated.
    Target& known = *found;
    const Unit* target = known.unit;
    const Unit* unit = lastAttackUnit;
    const std::uint32_t id = targetID;
    // The forecasts are worked out the first time the target is rated, not when only its bound
    // is asked.
    if (!known.armed) {
        known.start = static_cast<std::uint32_t>(forecasts.size());
        addForecasts(*unit, known, targetTile, id);
        known.armed = true;
    }
    double damage = 0.0;
    for (std::size_t index = known.start; forecasts[index].weapon != nullptr; ++index) {
        damage += forecasts[index].weapon->getExpectedDamage(forecasts[index].forecast, from, *target, targetTile);
    }
    // The same damage rates the same.
    for (std::size_t rating = 0; rating < known.rated; ++rating) {
        if (known.damages[rating] == damage) {
            return known.scores[rating];
        }
    }
    // The rating asks the unit's and the target's most hitpoints, the same at every tile.
    const double score =
        action::Attack::rateTarget(*unit, getHitpointsMax(*unit), *target, getTargetHitpointsMax(known, id), targetTile, damage);
    known.damages[known.next] = damage;
    known.scores[known.next] = score;
    known.next = static_cast<std::uint8_t>((known.next + 1) % Target::ratings);
    if (known.rated < Target::ratings) {
        ++known.rated;
    }
    return score;
}

} // namespace brennix::world::ai
