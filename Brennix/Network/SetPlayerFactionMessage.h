#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::world {
class Faction;
}

namespace brennix::network {

// A player's faction (the lobby's player slot, the faction selection): the faction's name (data
// reference). A faction the lobby does not offer (neither playable nor the random choice) is
// refused.
// On the host it sets the sending player's seat, and only in the lobby (never in a running game).
class SetPlayerFactionMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    SetPlayerFactionMessage(std::int32_t connectionID, const world::Faction* faction)
        : CommunicatorMessage(connectionID), faction(faction)
    {
    }

    const world::Faction* getFaction() const { return faction; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    const world::Faction* faction = nullptr;
};

} // namespace brennix::network
