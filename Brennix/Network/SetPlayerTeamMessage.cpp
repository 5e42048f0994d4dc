#include "Brennix/Network/SetPlayerTeamMessage.h"

#include "Brennix/World/Player.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SetPlayerTeamMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(static_cast<std::uint8_t>(team & 0xFF));
}

void SetPlayerTeamMessage::deserialize(ferun::core::Packet& packet)
{
    std::uint8_t byte = 0;
    packet.decode(byte);
    team = byte;
    world::Player* sender = findSeatSender(packet);
    if (sender == nullptr) {
        return;
    }
    if (team > lastTeam) {
        return;
    }
    // The turn group follows the team only when the game starts.
    sender->setTeam(team);
    publishPlayer(*sender);
}

} // namespace brennix::network
