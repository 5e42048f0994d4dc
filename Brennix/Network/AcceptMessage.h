#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <string>

namespace brennix::network {

// The host took the joining peer into a player slot. Its body is the seat's key (a string), which
// the client keeps and brings to its next join of the same host: while the key exists only its
// holder takes the seat again. A client empties its replica on it (players and quests too),
// before any of its listeners hears of it.
class AcceptMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    AcceptMessage(Server* server, std::int32_t connectionID, std::string seatKey)
        : CommunicatorMessage(server, connectionID), seatKey(std::move(seatKey))
    {
    }

    // Empty when the host gave none.
    const std::string& getSeatKey() const { return seatKey; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::string seatKey;
};

} // namespace brennix::network
