#include "Brennix/Network/SetUnitNameMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Limits.h"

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
    if (packet.isValid() && name.size() > ferun::core::limits::maxUserNameLength) {
        packet.invalidate("A unit name of " + std::to_string(name.size()) + " bytes is longer than the " +
                          std::to_string(ferun::core::limits::maxUserNameLength) + " allowed.");
    } else if (packet.isValid() && !world::Unit::isAcceptableName(name)) {
        // The name itself is not logged: it is the sender's text.
        packet.invalidate("A unit name holds a control character.");
    }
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
