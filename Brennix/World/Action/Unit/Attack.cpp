#include "Brennix/World/Action/Unit/Attack.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/ScoreDraws.h"
#include "Brennix/World/Unit/Combat.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>

namespace brennix::world::action {

Attack::Attack(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->selectableTarget = true;
}

void Attack::registerWith(Actions& actions) { actions.setAttack(this); }

void Attack::begin()
{
    Unit& unit = getUnit();
    Tile* targetTile = unit.getCurrentOrder().target;
    FERUN_ASSERT(targetTile);
    Unit* attackableEnemy = targetTile->getAttackableUnit(unit.getPlayer(), false);
    FERUN_ASSERT(attackableEnemy);
    Combat combat(*targetTile);
    combat.defender = attackableEnemy;
    combat.attacker = &unit;
    combat.targetTile = targetTile;
    combat.execute();
    unit.payActionCost(*this);
}

void Attack::end() { getUnit().endAttack(); }

std::vector<Tile*> Attack::getTargetTiles() const
{
    const Unit& unit = getUnit();
    const std::uint32_t rangeMax = unit.getRangeMax();
    const std::uint32_t rangeMin = unit.getRangeMin();
    if (rangeMin > rangeMax) {
        return {};
    }
    return unit.getTile().getTilesInRangeWithSelf(static_cast<std::int32_t>(rangeMax),
                                                  static_cast<std::int32_t>(rangeMin) - 1);
}

bool Attack::hasValidTarget() const
{
    const Unit& unit = getUnit();
    for (Tile* tile : getTargetTiles()) {
        const Unit* enemy = tile->getAttackableUnit(unit.getPlayer(), false);
        if (enemy != nullptr && unit.canAttack(unit.getTile(), enemy, *tile, false, true)) {
            return true;
        }
    }
    return false;
}

bool Attack::isAvailable() const
{
    const Unit& unit = getUnit();
    return unit.getActionPointsMax() > 0.0 && unit.getActionPoints() >= getRequiredActionPoints() &&
           getRoundedMovement() >= getRequiredMovement();
}

bool Attack::isValid(const Tile* targetTile) const
{
    if (!UnitAction::isValid(targetTile)) {
        return false;
    }
    FERUN_ASSERT(targetTile);
    const Unit& unit = getUnit();
    const Unit* enemy = targetTile->getAttackableUnit(unit.getPlayer(), false);
    return enemy != nullptr && unit.canAttack(unit.getTile(), enemy, *targetTile, false, true);
}

bool Attack::isValidForOverwatch(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit& unit = getUnit();
    if (unit.getActionPoints() <= 0.0) {
        return false;
    }
    const Unit* enemy = targetTile->getAttackableUnit(unit.getPlayer(), false);
    return enemy != nullptr && unit.canOverwatch(unit.getTile(), enemy, *targetTile);
}

double Attack::getTargetScore(const Tile& fromTile, const Tile& targetTile) const
{
    const Unit* unit = findUnit();
    const Player* player = unit != nullptr ? unit->findPlayer() : nullptr;
    if (player == nullptr) {
        return 0.0;
    }
    const Unit* target = targetTile.getAttackableUnit(*player, false);
    if (target == nullptr) {
        return 0.0;
    }
    return rateTarget(*unit, *target, targetTile, unit->getExpectedDamage(fromTile, *target, targetTile, false));
}

double Attack::getScore(const Tile* targetTile) const
{
    const Unit* unit = findUnit();
    if (unit == nullptr) {
        return 0.0;
    }
    const Player* player = unit->findPlayer();
    if (player != nullptr && isNeutralPlayer(*player) && unit->getHomeTile() != nullptr && unit->getAlertTurns() == 0) {
        if (ScoreDraws::draw(2 * 5) != 0) {
            return 0.0;
        }
    }
    FERUN_ASSERT(targetTile);
    return getTargetScore(unit->findTile() != nullptr ? *unit->findTile() : *targetTile, *targetTile);
}

} // namespace brennix::world::action
