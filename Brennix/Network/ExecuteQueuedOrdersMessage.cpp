#include "Brennix/Network/ExecuteQueuedOrdersMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void ExecuteQueuedOrdersMessage::deserialize(ferun::core::Packet& packet)
{
    // Queued orders run in the sender's turn only: in another group's they would run as that
    // group's.
    world::Player* player = findApplyingSender(packet);
    if (player == nullptr || !player->canAct()) {
        return;
    }
    world::World& world = getWorld();
    world.getUnitManager().executeQueuedOrders(*player);
}

} // namespace brennix::network
