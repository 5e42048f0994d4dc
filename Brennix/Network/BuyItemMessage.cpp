#include "Brennix/Network/BuyItemMessage.h"

#include "Brennix/World/Action/Unit/Shop.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"

namespace brennix::network {

void BuyItemMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(itemType != nullptr ? itemType->ferun::core::XMLResource::getName() : std::string());
    packet.encodeEntityID(unit);
}

void BuyItemMessage::deserialize(ferun::core::Packet& packet)
{
    world::World& world = getWorld();
    std::string name;
    packet.decode(name);
    itemType = packet.isValid() ? world.getItemTypeManager().find(name) : nullptr;
    packet.decodeEntity(unit, world.getUnitManager());
    const world::Player* sender = findApplyingSender(packet);
    if (sender == nullptr) {
        return;
    }
    // The shop opens for the sender's unit in its turn, never from a transport.
    if (itemType == nullptr || unit == nullptr || unit->findPlayer() != sender || !sender->canAct() ||
        unit->getTransport() != nullptr) {
        return;
    }
    // Only where a trader offers the type: the peer's shop screen offers nothing elsewhere.
    if (unit->findTile() == nullptr || !world::action::Shop::sells(*unit->findTile(), *itemType)) {
        return;
    }
    unit->buyItem(*itemType);
}

} // namespace brennix::network
