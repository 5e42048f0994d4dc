#include "Brennix/Network/DisableBuildingMessage.h"

#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void DisableBuildingMessage::serialize(ferun::core::Packet& packet) const
{
    FERUN_ASSERT(buildingGroup);
    packet.encodeEntityID(buildingGroup);
}

void DisableBuildingMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decodeEntity(buildingGroup, getWorld().getBuildingGroupManager());
    if (findServer() == nullptr || !isWhole(packet)) {
        return;
    }
    const world::Player* sender = getSenderPlayer();
    if (sender == nullptr) {
        return;
    }
    if (buildingGroup == nullptr || buildingGroup->findPlayer() != sender) {
        return;
    }
    buildingGroup->setBuildingEnabled(false);
}

} // namespace brennix::network
