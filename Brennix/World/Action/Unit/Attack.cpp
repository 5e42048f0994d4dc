#include "Brennix/World/Action/Unit/Attack.h"

#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/Actions.h"
#include "Brennix/World/Unit/Combat.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/Weapon.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"

#include <algorithm>

namespace brennix::world::action {

namespace {

constexpr const char* enslaved = "Enslaved";

} // namespace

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

double Attack::rateTarget(const Unit& unit, const Unit& target, const Tile& targetTile, double expectedDamage)
{
    const Player* player = unit.findPlayer();
    if (player == nullptr || target.findPlayer() == nullptr || target.getHitpoints() <= 0.0 ||
        target.getHitpointsMax() <= 0.0) {
        return 0.0;
    }
    const ai::PlayerStrategy& strategy = player->getStrategy();
    // A tile the strategy has not looked at yet counts as one to attack.
    const ai::TileData* record = strategy.findTileData(targetTile);
    const double targetable = record != nullptr ? record->targetable : 1.0;
    const double ratio = std::min(expectedDamage / target.getHitpoints(), 1.0);
    double value = strategy.getTargetWeight(unit, target) *
                   (0.25 * ratio + 0.25 + 0.25 * (1.0 - target.getHitpoints() / target.getHitpointsMax())) * targetable;
    if (target.hasTrait(enslaved)) {
        value *= 0.1;
    }
    if (player->isNeutral()) {
        return value;
    }
    const double hitpointsMax = unit.getHitpointsMax();
    return hitpointsMax > 0.0 ? value * unit.getHitpoints() / hitpointsMax : 0.0;
}

double Attack::getScore(const Tile* targetTile) const
{
    const Unit* unit = findUnit();
    if (unit == nullptr) {
        return 0.0;
    }
    const Player* player = unit->findPlayer();
    if (player != nullptr && player->isNeutral() && unit->getHomeTile() != nullptr && unit->getAlertTurns() == 0) {
        if (ferun::core::Random::getInt(0, 2 * 5 - 1) != 0) {
            return 0.0;
        }
    }
    FERUN_ASSERT(targetTile);
    return getTargetScore(unit->findTile() != nullptr ? *unit->findTile() : *targetTile, *targetTile);
}

} // namespace brennix::world::action
