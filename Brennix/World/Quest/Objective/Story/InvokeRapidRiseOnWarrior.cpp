#include "Brennix/World/Quest/Objective/Story/InvokeRapidRiseOnWarrior.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

void InvokeRapidRiseOnWarrior::addToListeners() { getWorld().getBuildingGroupManager().getListeners().add(*this); }

void InvokeRapidRiseOnWarrior::removeFromListeners()
{
    getWorld().getBuildingGroupManager().getListeners().remove(*this);
}

void InvokeRapidRiseOnWarrior::onMessage(const BuildingGroupOrderExecutedMessage& message)
{
    // The order carried out is the rush; what it hurries is the group's current order.
    const BuildingGroup* group = message.findEntity();
    if (group != nullptr && group->getCurrentOrder().getAction().getData().getName() == "ProduceUnit/Ossurns/Warrior") {
        complete();
    }
}

} // namespace brennix::world::quest::objective
