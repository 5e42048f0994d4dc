#include "Brennix/Network/SetPlayerNameMessage.h"

#include "Brennix/World/Player.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SetPlayerNameMessage::serialize(ferun::core::Packet& packet) const { packet.encode(name); }

void SetPlayerNameMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decode(name);
    checkName(packet, name, "player");
    world::Player* sender = findSeatSender(packet);
    if (sender == nullptr) {
        return;
    }
    sender->setName(name);
    publishPlayer(*sender);
}

} // namespace brennix::network
