#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <string>

namespace brennix::network {

// A peer asks for a player slot under its user name (a string), followed by the key of the seat
// the same host gave it before, when it holds one (a string; absent otherwise). On the host it is
// taken only from a connection whose version was accepted and that holds no slot yet: the slot is
// chosen and the peer is answered (see Server::join). A join that does not read whole, whose
// name the host gives nobody or that comes before the version is answered with the reason, and
// its connection closed.
class JoinMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    JoinMessage(Server* server, std::int32_t connectionID, std::string userName)
        : CommunicatorMessage(server, connectionID), userName(std::move(userName))
    {
    }

    // A client's join towards the host.
    JoinMessage(std::int32_t connectionID, std::string userName)
        : CommunicatorMessage(connectionID), userName(std::move(userName))
    {
    }

    const std::string& getUserName() const { return userName; }
    const std::string& getSeatKey() const { return seatKey; }
    void setSeatKey(std::string key) { seatKey = std::move(key); }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;


private:
    std::string userName;
    std::string seatKey;
};

} // namespace brennix::network
