#include "Brennix/Network/ItemUnitMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void ItemUnitMessage::serialize(ferun::core::Packet& packet) const
{
    encodeItem(packet);
    encodeUnit(packet);
}

void ItemUnitMessage::deserialize(ferun::core::Packet& packet)
{
    decodeItem(packet);
    decodeUnit(packet);
    applyForSender(packet);
}

void ItemUnitMessage::encodeItem(ferun::core::Packet& packet) const { packet.encodeEntityID(item); }

void ItemUnitMessage::encodeUnit(ferun::core::Packet& packet) const { packet.encodeEntityID(unit); }

void ItemUnitMessage::decodeItem(ferun::core::Packet& packet)
{
    packet.decodeEntity(item, getWorld().getItemManager());
}

void ItemUnitMessage::decodeUnit(ferun::core::Packet& packet)
{
    packet.decodeEntity(unit, getWorld().getUnitManager());
}

void ItemUnitMessage::applyForSender(ferun::core::Packet& packet)
{
    const world::Player* sender = findApplyingSender(packet);
    if (sender == nullptr) {
        return;
    }
    if (item == nullptr || unit == nullptr || unit->findPlayer() != sender) {
        return;
    }
    apply(*item, *unit);
}

} // namespace brennix::network
