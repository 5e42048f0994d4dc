#include "Brennix/World/Action/Unit/Appear.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::action {

Appear::Appear(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->baseName = brennix::action::appear;
    updateTypeName();
}

void Appear::registerWith(Actions& actions) { actions.setAppear(this); }

void Appear::end()
{
    Unit& unit = getUnit();
    unit.getTile().onUnitEntered(unit);
    unit.setOrderByActionName(brennix::action::idle, nullptr);
    unit.setUpdated();
}

} // namespace brennix::world::action
