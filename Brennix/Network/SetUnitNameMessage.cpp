#include "Brennix/Network/SetUnitNameMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SetUnitNameMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(unit);
    packet.encode(name);
}

void SetUnitNameMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decodeEntity(unit, getWorld().getUnitManager());
    packet.decode(name);
    checkName(packet, name, "unit");
    const world::Player* sender = findApplyingSender(packet);
    if (sender == nullptr) {
        return;
    }
    if (unit == nullptr || unit->findPlayer() != sender) {
        return;
    }
    unit->setName(name);
    unit->setUpdated();
}

} // namespace brennix::network
