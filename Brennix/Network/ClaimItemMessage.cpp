#include "Brennix/Network/ClaimItemMessage.h"

#include "Brennix/World/Player.h"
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

void ClaimItemMessage::apply(world::Item& item, world::Unit& unit)
{
    // The unit is the sender's: a claim counts in the sender's turn only, as on the host's screen.
    if (unit.getPlayer().canAct()) {
        unit.addItem(item);
    }
}

} // namespace brennix::network
