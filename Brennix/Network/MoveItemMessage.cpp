#include "Brennix/Network/MoveItemMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"
#include "Brennix/World/Map/Tile.h"

namespace brennix::network {

void MoveItemMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encodeEntityID(item);
    packet.encode(fromSlot);
    packet.encodeEntityID(fromUnit);
    packet.encode(toSlot);
    packet.encodeEntityID(toUnit);
}

void MoveItemMessage::deserialize(ferun::core::Packet& packet)
{
    world::World& world = getWorld();
    packet.decodeEntity(item, world.getItemManager());
    packet.decode(fromSlot);
    packet.decodeEntity(fromUnit, world.getUnitManager());
    packet.decode(toSlot);
    packet.decodeEntity(toUnit, world.getUnitManager());
    const world::Player* sender = findApplyingSender(packet);
    if (sender == nullptr) {
        return;
    }
    // As on the host's own screen: the sender's own unit, in the sender's turn. A hand-over may
    // go to an ally's unit beside it, as the item's own rule allows.
    if (item == nullptr || fromUnit == nullptr || toUnit == nullptr || fromUnit->findPlayer() != sender ||
        !sender->canAct() || !fromUnit->getItems().contains(*item)) {
        return;
    }
    if (fromUnit == toUnit) {
        // The items check the slots: an index past them is refused with a warning.
        fromUnit->getItems().move(*item, fromSlot, toSlot);
        return;
    }
    if (item->canBeTransferredTo(*toUnit) && !fromUnit->getTile().isBlocked(true) && !toUnit->getTile().isBlocked(true)) {
        fromUnit->getItems().transfer(*item, *toUnit);
    }
}

} // namespace brennix::network
