#include "Brennix/World/Quest/Objective/City/ExecuteBuildingGroupOrder.h"

#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

void ExecuteBuildingGroupOrder::addToListeners() { getWorld().getBuildingGroupManager().getListeners().add(*this); }

void ExecuteBuildingGroupOrder::removeFromListeners() { getWorld().getBuildingGroupManager().getListeners().remove(*this); }

void ExecuteBuildingGroupOrder::onMessage(const BuildingGroupOrderBegunMessage& message)
{
    if (const BuildingGroup* actor = message.findEntity()) {
        count(actor->findPlayer(), actor->getCurrentOrder());
    }
}

void ExecuteBuildingGroupOrder::onMessage(const BuildingGroupOrderExecutedMessage& message)
{
    if (const BuildingGroup* actor = message.findEntity()) {
        count(actor->findPlayer(), message.getOrder());
    }
}

} // namespace brennix::world::quest::objective
