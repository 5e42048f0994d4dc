#include "Brennix/Network/MoveCargoMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"
#include "Brennix/World/Unit/Cargo.h"

namespace brennix::network {

void MoveCargoMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(fromSlot);
    packet.encode(toSlot);
    packet.encodeEntityID(unit);
}

void MoveCargoMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decode(fromSlot);
    packet.decode(toSlot);
    packet.decodeEntity(unit, getWorld().getUnitManager());
    const world::Player* sender = findApplyingSender(packet);
    if (sender == nullptr) {
        return;
    }
    // As on the host's own screen: the sender's own passenger, in the sender's turn.
    if (unit == nullptr || unit->findPlayer() != sender || !sender->canAct()) {
        return;
    }
    world::Unit* transport = unit->getTransport();
    if (transport == nullptr || transport->findPlayer() != sender) {
        return;
    }
    // The cargo checks the slots: an index past its slots is refused with a warning.
    transport->getCargo().move(*unit, fromSlot, toSlot);
}

} // namespace brennix::network
