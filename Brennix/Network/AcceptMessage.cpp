#include "Brennix/Network/AcceptMessage.h"

#include "Brennix/World/World.h"

namespace brennix::network {

void AcceptMessage::deserialize(ferun::core::Packet&)
{
    if (findClient() != nullptr) {
        getWorld().clear(true);
    }
}

} // namespace brennix::network
