#include "Brennix/World/Action/Unit/Remove.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Entity/WorldQueries.h"

namespace brennix::world::action {

Remove::Remove(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->baseName = brennix::action::remove;
    updateTypeName();
    data->selectableActor = false;
}

void Remove::begin()
{
    Unit& unit = getUnit();
    unit.cancelAllOrders();
    unitManagerOf(getWorld()).remove(unit);
    if (Player* player = unit.findPlayer()) {
        markPlayerUpdated(*player);
        invalidateVisibilityOfAllPlayers(*player);
    }
}

} // namespace brennix::world::action
