#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>


namespace brennix::network {

// A player's difficulty (the lobby's player slot): the index of the option in one byte; an index
// past the options is taken as the last.
// On the host it sets the sending player's seat, and only in the lobby (never in a running game).
class SetPlayerDifficultyMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    SetPlayerDifficultyMessage(std::int32_t connectionID, std::uint32_t difficulty)
        : CommunicatorMessage(connectionID), difficulty(difficulty)
    {
    }

    std::uint32_t getDifficulty() const { return difficulty; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::uint32_t difficulty = 0;
};

} // namespace brennix::network
