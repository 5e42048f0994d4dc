#include "Brennix/World/Action/Unit/Heal.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Action/Actions.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <cmath>

namespace brennix::world::action {

Heal::Heal(World& world) : UnitAction(world)
{
    data->baseName = brennix::action::heal;
    updateTypeName();
    getUnitData().consumedActionPoints = 0.0;
    getUnitData().requiredActionPoints = 0.0;
    getUnitData().consumedMovement = 0.0;
}

void Heal::registerWith(Actions& actions) { actions.setHeal(this); }

bool Heal::isUsable() const { return getUnit().isDamaged(); }

bool Heal::isValid(const Tile* target) const
{
    const Unit& unit = getUnit();
    if (!unit.isDamaged()) {
        return false;
    }
    if (target != nullptr && target != unit.findTile()) {
        return !unit.isImmobile();
    }
    return true;
}

double Heal::getScore(const Tile* target) const
{
    FERUN_ASSERT(target);
    const Unit& unit = getUnit();
    const double maximum = unit.getHitpointsMax();
    // Computed in double: a unit without maximum hitpoints has nothing to recover.
    if (maximum <= 0.0) {
        return 0.0;
    }
    const double health = unit.getHitpoints() / maximum;
    if (health >= 0.9) {
        return 0.0;
    }
    const ai::PlayerStrategy& strategy = getPlayer().getStrategy();
    const double healing = strategy.getTileData(*target).getStagingValue(unit);
    if (healing == 0.0 || strategy.isThreatened()) {
        return 0.0;
    }
    const double score = healing * (1.0 - health);
    if (target == unit.findTile()) {
        return score;
    }
    const double movement = std::max(0.0, std::round(unit.getMovementMax()));
    if (movement <= 0.0) {
        return 0.0;
    }
    const double distance = static_cast<double>(unit.getTile().getDistance(*target));
    return score * std::pow(0.75, std::ceil(distance / movement));
}

} // namespace brennix::world::action
