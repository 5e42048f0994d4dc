#include "Brennix/Network/SetPlayerDifficultyMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SetPlayerDifficultyMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(static_cast<std::uint8_t>(difficulty & 0xFF));
}

void SetPlayerDifficultyMessage::deserialize(ferun::core::Packet& packet)
{
    std::uint8_t byte = 0;
    packet.decode(byte);
    difficulty = byte;
    if (findServer() == nullptr || !isWhole(packet)) {
        return;
    }
    world::Player* sender = getSenderPlayer();
    // The seats are settled when the game starts: a running game keeps them.
    if (sender == nullptr || getWorld().isLive()) {
        return;
    }
    sender->setDifficulty(difficulty);
    publishPlayer(*sender);
}

} // namespace brennix::network
