#pragma once

#include "Ferun/Network/TCP/Communicator.h"

#include <cstdint>
#include <memory>

namespace ferun::network::tcp {

// Gets a game connection through when a direct connect fails, with the master server's help.
// It keeps the game client's link to the master server (set when the link is announced, cleared
// when it goes) and owns the short-lived connections of a hole punch; its connections are never
// pinged.
//
// The facilitator's lock comes last in the lock order (see Communicator): other communicators
// call connect, cancel and the link accessors while holding their own.
class Facilitator : public Communicator {
public:
    explicit Facilitator(TCP& tcp);
    ~Facilitator() override;

    std::string getName() const override;
    void ping() override;

    // A game client's direct connect to a peer with a relay id has failed (the caller holds the
    // client's lock). True when the facilitator takes the connection over; false when it cannot
    // (no master-server link), and the caller ends the connection.
    bool connect(Lock& callerLock, const std::shared_ptr<Connection>& connection);
    // A communicator connects or loses a slot: a punch under way for it is called off.
    void cancel(std::uint32_t connectionID, Communicator& caller);
    // The game client's connection the facilitator works for; -1 when none.
    std::int32_t getConsumerConnectionID();

    void setMasterServerConnection(std::shared_ptr<Connection> connection);
    std::shared_ptr<Connection> getMasterServerConnection();

private:
    // The communicator that receives a punched connection, and the game client's connection
    // waiting for it.
    Communicator* consumer = nullptr;
    std::shared_ptr<Connection> consumerConnection;
    std::shared_ptr<Connection> masterServerConnection;
};

} // namespace ferun::network::tcp
