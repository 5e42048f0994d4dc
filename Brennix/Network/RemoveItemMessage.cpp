#include "Brennix/Network/RemoveItemMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void RemoveItemMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(item);
    packet.encodeEntityID(unit);
}

void RemoveItemMessage::deserialize(ferun::core::Packet& packet)
{
    world::World& world = getWorld();
    packet.decodeEntity(item, world.getItemManager());
    packet.decodeEntity(unit, world.getUnitManager());
    if (findServer() == nullptr || !isWhole(packet)) {
        return;
    }
    const world::Player* sender = getSenderPlayer();
    if (sender == nullptr) {
        return;
    }
    if (item == nullptr || unit == nullptr || unit->findPlayer() != sender || !unit->getItems().contains(*item)) {
        return;
    }
    unit->getItems().remove(*item);
}

} // namespace brennix::network
