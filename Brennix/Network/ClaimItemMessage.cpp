#include "Brennix/Network/ClaimItemMessage.h"

#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"

namespace brennix::network {

void ClaimItemMessage::serialize(ferun::core::Packet& packet) const
{
    const world::Unit* unit = getUnit();
    const world::Item* item = getItem();
    FERUN_ASSERT(unit);
    FERUN_ASSERT(item);
    encodeUnit(packet);
    encodeItem(packet);
}

void ClaimItemMessage::deserialize(ferun::core::Packet& packet)
{
    decodeUnit(packet);
    decodeItem(packet);
    applyForSender(packet);
}

void ClaimItemMessage::apply(world::Item& item, world::Unit& unit) { unit.addItem(item); }

} // namespace brennix::network
