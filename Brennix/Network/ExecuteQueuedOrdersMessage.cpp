#include "Brennix/Network/ExecuteQueuedOrdersMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void ExecuteQueuedOrdersMessage::deserialize(ferun::core::Packet& packet)
{
    world::Player* player = findApplyingSender(packet);
    if (player == nullptr) {
        return;
    }
    world::World& world = getWorld();
    world.getUnitManager().executeQueuedOrders(*player);
}

} // namespace brennix::network
