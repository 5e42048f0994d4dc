#include "Brennix/Network/AcceptMessage.h"

#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void AcceptMessage::serialize(ferun::core::Packet& packet) const { packet.encode(seatKey); }

void AcceptMessage::deserialize(ferun::core::Packet& packet)
{
    if (findClient() == nullptr) {
        return;
    }
    // A host that gives no key (an empty body) seats the client all the same; a key that is not
    // one the host makes is not kept.
    if (packet.getRemainingSize() > 0) {
        std::string key;
        packet.decode(key);
        if (packet.isValid() && isSeatKey(key)) {
            seatKey = std::move(key);
        }
    }
    getWorld().clear(true);
}

} // namespace brennix::network
