#include "Brennix/World/Action/Unit/UseWeapon.h"

#include "Brennix/World/Action/Unit/Attack.h"
#include "Brennix/World/Unit/Combat.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>

namespace brennix::world::action {

UseWeapon::UseWeapon(World& world) : WeaponAction(world)
{
    data->durationInSeconds = 60.0;
    data->selectableTarget = true;
}

void UseWeapon::holdWeapon() const { getWeapon()->setAction(const_cast<UseWeapon*>(this)); }

void UseWeapon::releaseWeapon() const { getWeapon()->setAction(nullptr); }

void UseWeapon::fire()
{
    Unit& unit = getUnit();
    Tile* targetTile = unit.getCurrentOrder().target;
    FERUN_ASSERT(targetTile);
    holdWeapon();
    Combat combat(*targetTile);
    combat.defender = targetTile->getUnit();
    combat.attacker = &unit;
    combat.targetTile = targetTile;
    combat.weapons = {getWeapon()};
    combat.execute();
    releaseWeapon();
    // A psychic block answers the power with its own action.
    if (Unit* target = targetTile->getUnit()) {
        static_cast<void>(target->isImmuneTo(*this));
    }
}

void UseWeapon::begin()
{
    fire();
    getUnit().payActionCost(*this);
}

void UseWeapon::end() { getUnit().endAttack(); }

std::vector<Tile*> UseWeapon::getTargetTiles() const
{
    const Weapon& weapon = *getWeapon();
    if (weapon.findType() != nullptr && weapon.getType().getTarget().getRangeMax() == Target::unbounded) {
        return {};
    }
    holdWeapon();
    std::uint32_t rangeMax = weapon.getRangeMax();
    const std::uint32_t rangeMin = weapon.getRangeMin();
    releaseWeapon();
    if (rangeMax == 0) {
        rangeMax = 1;
    }
    return getUnit().getTile().getTilesInRangeWithSelf(static_cast<std::int32_t>(rangeMax),
                                                       static_cast<std::int32_t>(rangeMin));
}

bool UseWeapon::isValid(const Tile* targetTile) const
{
    if (!UnitAction::isValid(targetTile)) {
        return false;
    }
    FERUN_ASSERT(targetTile);
    const Unit& unit = getUnit();
    const Unit* enemy = targetTile->getAttackableUnit(unit.getPlayer(), false);
    if (enemy == nullptr) {
        return false;
    }
    holdWeapon();
    const bool reaches = getWeapon()->canAttack(unit.getTile(), enemy, *targetTile, true, false);
    releaseWeapon();
    if (!reaches) {
        return false;
    }
    if (getBeginTargets().empty() || getBeginTargets().front()->getConditions() == nullptr) {
        return true;
    }
    const Conditions& conditions = *getBeginTargets().front()->getConditions();
    if (const Unit* there = targetTile->getUnit()) {
        return conditions.matchesUnit(UnitConditionParameters(*there), &unit.getPlayer());
    }
    return conditions.matchesTile(TileConditionParameters(*targetTile), &unit.getPlayer());
}

bool UseWeapon::isValidForOverwatch(const Tile* targetTile) const
{
    const Unit& unit = getUnit();
    return unit.getActionPointsMax() > 0.0 && getRequiredActionPoints() == 0.0 && getCooldown() <= 1.0 &&
           getWeapon()->canOverwatch() && isUnlocked() && isUsable() && isValid(targetTile);
}

double UseWeapon::getScore(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    // Scores run on the computer players' workers: a unit gone meanwhile is worth nothing there.
    const Unit* target = targetTile->getUnit();
    if (target == nullptr) {
        return 0.0;
    }
    const Unit* unit = findUnit();
    const Player* player = unit != nullptr ? unit->findPlayer() : nullptr;
    const Weapon* weapon = findWeapon();
    if (player == nullptr || weapon == nullptr || target->getHitpoints() <= 0.0 || target->getHitpointsMax() <= 0.0) {
        return 0.0;
    }
    // Whatever unit stands there is rated, as the weapon may strike it.
    return Attack::rateTarget(*unit, *target, *targetTile,
                              weapon->getExpectedDamage(&unit->getTile(), target, targetTile, false));
}

} // namespace brennix::world::action
