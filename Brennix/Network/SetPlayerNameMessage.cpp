#include "Brennix/Network/SetPlayerNameMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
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
    if (findServer() == nullptr || !isWhole(packet)) {
        return;
    }
    world::Player* sender = getSenderPlayer();
    // The seats are settled when the game starts: a running game keeps them.
    if (sender == nullptr || getWorld().isLive()) {
        return;
    }
    sender->setName(name);
    publishPlayer(*sender);
}

} // namespace brennix::network
