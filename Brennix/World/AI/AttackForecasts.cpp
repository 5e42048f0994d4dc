#include "Brennix/World/AI/AttackForecasts.h"

#include "Brennix/World/Action/Unit/Attack.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"

#include <algorithm>

namespace brennix::world::ai {

namespace {

thread_local AttackForecasts workerForecasts;
thread_local AttackForecasts* openForecasts = nullptr;

} // namespace

AttackForecasts::Scope::Scope()
{
    workerForecasts.forget();
    openForecasts = &workerForecasts;
}

AttackForecasts::Scope::~Scope()
{
    openForecasts = nullptr;
    workerForecasts.forget();
}

AttackForecasts* AttackForecasts::find() { return openForecasts; }

void AttackForecasts::forget()
{
    attacker = nullptr;
    rangesKnown = false;
    forecasts.clear();
    // A new stamp makes every start read as unset.
    if (++stamp == 0) {
        std::fill(stamps.begin(), stamps.end(), 0);
        stamp = 1;
    }
}

void AttackForecasts::select(const Unit& unit)
{
    if (&unit != attacker) {
        forget();
        attacker = &unit;
    }
}

std::uint32_t AttackForecasts::getRangeMax(const Unit& unit)
{
    select(unit);
    if (!rangesKnown) {
        rangeMax = unit.getRangeMax();
        rangeMin = unit.getRangeMin();
        rangesKnown = true;
    }
    return rangeMax;
}

std::uint32_t AttackForecasts::getRangeMin(const Unit& unit)
{
    getRangeMax(unit);
    return rangeMin;
}

double AttackForecasts::getTargetScore(const action::Attack& attack, const Tile& from, const Tile& targetTile)
{
    // As the attack's own: its unit's expected damage from the tile to the attackable unit there.
    const Unit* unit = attack.findUnit();
    const Player* player = unit != nullptr ? unit->findPlayer() : nullptr;
    if (player == nullptr) {
        return 0.0;
    }
    const Unit* target = targetTile.getAttackableUnit(*player, false);
    if (target == nullptr) {
        return 0.0;
    }
    select(*unit);
    const std::uint32_t id = targetTile.getID();
    if (id >= stamps.size()) {
        const std::size_t size = std::max<std::size_t>(id + 1, unit->getWorld().getTileManager().getAllocatedSize());
        stamps.resize(size, 0);
        starts.resize(size, 0);
    }
    if (stamps[id] != stamp) {
        stamps[id] = stamp;
        starts[id] = static_cast<std::uint32_t>(forecasts.size());
        for (const Weapon* weapon : unit->getWeapons()) {
            if (weapon->isEnabled()) {
                forecasts.push_back(Armed{weapon, weapon->getForecast(*target, targetTile, false)});
            }
        }
        // Where this target's forecasts end: the next slot holds no weapon.
        forecasts.push_back(Armed{nullptr, {}});
    }
    double damage = 0.0;
    for (std::size_t index = starts[id]; forecasts[index].weapon != nullptr; ++index) {
        damage += forecasts[index].weapon->getExpectedDamage(forecasts[index].forecast, from, *target, targetTile);
    }
    return action::Attack::rateTarget(*unit, *target, targetTile, damage);
}

} // namespace brennix::world::ai
