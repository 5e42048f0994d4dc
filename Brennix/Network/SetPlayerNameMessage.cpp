#include "Brennix/Network/SetPlayerNameMessage.h"

#include "Brennix/Network/Server.h"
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
    // No seat goes without a name or under another player's: an empty one keeps the old name,
    // one taken is told apart by a number. Either way the seat's name is sent out again.
    const std::string claimed = getServer().claimName(name, sender->getID());
    if (!claimed.empty()) {
        sender->setName(claimed);
    }
    publishPlayer(*sender);
}

} // namespace brennix::network
