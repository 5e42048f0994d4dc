#include "Brennix/Network/BuildingSwitchMessage.h"

#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void BuildingSwitchMessage::serialize(ferun::core::Packet& packet) const
{
    FERUN_ASSERT(buildingGroup);
    packet.encodeEntityID(buildingGroup);
}

void BuildingSwitchMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decodeEntity(buildingGroup, getWorld().getBuildingGroupManager());
    const world::Player* sender = findApplyingSender(packet);
    if (sender == nullptr) {
        return;
    }
    if (buildingGroup == nullptr || buildingGroup->findPlayer() != sender) {
        return;
    }
    buildingGroup->setBuildingEnabled(enabling);
}

} // namespace brennix::network
