#include "Brennix/World/Quest/Objective/Unit/ExecuteUnitOrder.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

void ExecuteUnitOrder::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void ExecuteUnitOrder::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

void ExecuteUnitOrder::onMessage(const UnitOrderBegunMessage& message)
{
    if (const Unit* actor = message.findEntity()) {
        count(actor->findPlayer(), actor->getCurrentOrder());
    }
}

void ExecuteUnitOrder::onMessage(const UnitExecuteOrderMessage& message)
{
    if (const Unit* actor = message.findEntity()) {
        count(actor->findPlayer(), message.getOrder());
    }
}

} // namespace brennix::world::quest::objective
