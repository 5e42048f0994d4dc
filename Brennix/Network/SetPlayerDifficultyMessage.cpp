#include "Brennix/Network/SetPlayerDifficultyMessage.h"

#include "Brennix/World/Player.h"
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
    world::Player* sender = findSeatSender(packet);
    if (sender == nullptr) {
        return;
    }
    sender->setDifficulty(difficulty);
    publishPlayer(*sender);
}

} // namespace brennix::network
