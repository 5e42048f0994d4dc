#include "Brennix/Network/ClaimItemMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void ClaimItemMessage::serialize(ferun::core::Packet& packet) const
{
    FERUN_ASSERT(unit);
    FERUN_ASSERT(item);
    packet.encodeEntityID(unit);
    packet.encodeEntityID(item);
}

void ClaimItemMessage::deserialize(ferun::core::Packet& packet)
{
    world::World& world = getWorld();
    packet.decodeEntity(unit, world.getUnitManager());
    packet.decodeEntity(item, world.getItemManager());
    if (findServer() == nullptr || !isWhole(packet)) {
        return;
    }
    const world::Player* sender = getSenderPlayer();
    if (sender == nullptr) {
        return;
    }
    if (unit == nullptr || item == nullptr || unit->findPlayer() != sender) {
        return;
    }
    unit->addItem(*item);
}

} // namespace brennix::network
