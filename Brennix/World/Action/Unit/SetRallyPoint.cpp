#include "Brennix/World/Action/Unit/SetRallyPoint.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

SetRallyPoint::SetRallyPoint(World& world) : UnitAction(world)
{
    UnitAction::Data& unit = getUnitData();
    unit.consumedActionPoints = 0.0;
    unit.requiredActionPoints = 0.0;
    unit.consumedMovement = 0.0;
    data->durationInSeconds = instantOrderSeconds;
    data->selectableTarget = true;
}

void SetRallyPoint::registerWith(Actions& actions) { actions.setSetRallyPoint(this); }

bool SetRallyPoint::canBegin(const Tile* targetTile) const
{
    static_cast<void>(targetTile);
    return true;
}

bool SetRallyPoint::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    return hasExploredTile(getPlayer(), *targetTile);
}

void SetRallyPoint::end()
{
    Unit& unit = getUnit();
    City* city = unit.getCity();
    FERUN_ASSERT(city);
    city->setRallyPoint(unit.getCurrentOrder().target);
    city->onUpdated();
    UnitAction::end();
}

} // namespace brennix::world::action
