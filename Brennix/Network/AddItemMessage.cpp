#include "Brennix/Network/AddItemMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void AddItemMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(item);
    packet.encodeEntityID(unit);
}

void AddItemMessage::deserialize(ferun::core::Packet& packet)
{
    if (findServer() != nullptr) {
    // Items come from the rules (shops, quests, loot), never from a peer's word.
    static_cast<void>(packet);
        return;
    }
    world::World& world = getWorld();
    packet.decodeEntity(item, world.getItemManager());
    packet.decodeEntity(unit, world.getUnitManager());
}

} // namespace brennix::network
