#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <string>


namespace brennix::network {

// A player's name for the lobby's seat (the lobby's player slot): the name (string).
// On the host it sets the sending player's seat, and only in the lobby (never in a running game),
// as Server::claimName gives it: bound, never empty, never another player's.
class SetPlayerNameMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    SetPlayerNameMessage(std::int32_t connectionID, std::string name) : CommunicatorMessage(connectionID), name(std::move(name))
    {
    }

    const std::string& getName() const { return name; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::string name;
};

} // namespace brennix::network
