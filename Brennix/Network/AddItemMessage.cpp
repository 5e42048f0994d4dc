#include "Brennix/Network/AddItemMessage.h"

#include "Ferun/Core/Packet.h"

namespace brennix::network {

void AddItemMessage::deserialize(ferun::core::Packet& packet)
{
    if (findServer() != nullptr) {
        // Items come from the rules (shops, quests, loot), never from a peer's word.
        return;
    }
    ItemUnitMessage::deserialize(packet);
}

void AddItemMessage::apply(world::Item& item, world::Unit& unit)
{
    // Never reached: the host reads no body of this message.
    static_cast<void>(item);
    static_cast<void>(unit);
}

} // namespace brennix::network
