#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>


namespace brennix::network {

// A player's team (the lobby's player slot): one byte, so team numbers from 256 arrive reduced to
// their low byte. The lobby offers no team (0) and the teams 1 to lastTeam; any other is refused.
// On the host it sets the sending player's seat, and only in the lobby (never in a running game).
class SetPlayerTeamMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    static constexpr std::int32_t lastTeam = 8;

    SetPlayerTeamMessage(std::int32_t connectionID, std::int32_t team) : CommunicatorMessage(connectionID), team(team) {}

    std::int32_t getTeam() const { return team; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::int32_t team = 0;
};

} // namespace brennix::network
