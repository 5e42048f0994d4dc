#include "Brennix/Network/SetPlayerNameMessage.h"

#include "Brennix/World/Player.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SetPlayerNameMessage::serialize(ferun::core::Packet& packet) const { packet.encode(name); }

void SetPlayerNameMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decode(name);
    if (packet.isValid() && name.size() > ferun::core::limits::maxUserNameLength) {
        packet.invalidate("A player name of " + std::to_string(name.size()) + " bytes is longer than the " +
                          std::to_string(ferun::core::limits::maxUserNameLength) + " allowed.");
    }
    world::Player* sender = findSeatSender(packet);
    if (sender == nullptr) {
        return;
    }
    sender->setName(name);
    publishPlayer(*sender);
}

} // namespace brennix::network
