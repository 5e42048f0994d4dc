#pragma once

#include "Ferun/Network/TCP/Communicator.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace ferun::network::tcp {

class Deadline;

// Gets a game connection through when a direct connect fails, with the master server's help.
//
// The joining side asks the master server to introduce it to the host (punchHoleRequest). The
// master server sends both sides the other's public and private endpoint, a one-byte nonce and a
// role (punchHoleStart). Both then connect to the other from the local port of their master-server
// link while listening on that port, so that a connection comes about whichever side's packets get
// through first. The challenger sends the nonce (punchHoleChallenge), the responder answers it
// (punchHoleAcknowledge), and the first connection on which that succeeds goes to the waiting game
// communicator as if it had been connected directly. When no punch completes in time, the joining
// side asks for a relay session (relaySessionStart) and the game's traffic goes through the master
// server instead.
//
// The facilitator owns only the short-lived punching connections: slot 0 for the peer's public
// endpoint, 1 for its private one, 2 for an accepted socket. Each reads exactly one frame and is
// never pinged. The master-server link is the game client's connection; the facilitator keeps it,
// set when the link is announced and cleared when it goes.
//
// The facilitator's lock comes last in the lock order (see Communicator): other communicators call
// connect, cancel and the link accessors while holding their own, and the facilitator hands a
// punched connection over, or asks for a relay session, only after letting go of its own.
class Facilitator : public Communicator {
public:
    explicit Facilitator(TCP& tcp);
    ~Facilitator() override;

    std::string getName() const override;
    void stop() override;
    void ping() override;
    void process(Packet& packet) override;

    // A game client's direct connect to a peer with a relay id has failed (the caller holds the
    // client's lock): asks the master server for an introduction. True when the facilitator takes
    // the connection over; false without a master-server link, and the caller ends the connection.
    bool connect(Lock& callerLock, const std::shared_ptr<Connection>& connection);
    // The master server's introduction (main thread, no lock held; the read position stands
    // after the id): starts punching. On the hosting side only while the game server listens.
    void punchHole(Packet& packet);
    // A communicator connects or loses a slot: a punch under way for it is called off.
    void cancel(std::uint32_t connectionID, Communicator& caller);
    // The game client's connection the facilitator works for; -1 when none.
    std::int32_t getConsumerConnectionID();
    // A punch is under way (or waits for its relay session).
    bool isPunching();

    void setMasterServerConnection(std::shared_ptr<Connection> connection);
    std::shared_ptr<Connection> getMasterServerConnection();

protected:
    void connected(Lock& lock, const std::shared_ptr<Connection>& connection) override;
    void onConnect(const boost::system::error_code& error, const ConnectAttempt& attempt,
                   const std::shared_ptr<Connection>& connection) override;
    bool onFrame(Lock& lock, const std::shared_ptr<Connection>& connection, core::PacketBuffer&& bytes) override;
    // The punch's listening port is the master-server link's: it is never forwarded.
    bool mapsListeningPort() const override { return false; }

private:
    // What is left to do once the facilitator's lock is released.
    struct FollowUp {
        // A punched connection for the consumer; waiting is the connection it replaces.
        std::shared_ptr<Connection> punched;
        Communicator* consumer = nullptr;
        std::shared_ptr<Connection> waiting;
        // Ask for a relay session for waiting over this link (none: the join fails).
        bool requestRelay = false;
        std::shared_ptr<Connection> link;
    };

    FollowUp completePunchHole(Lock& lock, std::uint32_t connectionID);
    // No punch completes: the joining side asks for a relay session; the hosting side resets.
    FollowUp giveUp(Lock& lock);
    void carryOut(FollowUp& followUp);
    void reset(Lock& lock);
    void armDeadline(Lock& lock, std::chrono::steady_clock::duration wait);
    void onTimeoutDeadline(const boost::system::error_code& error, std::uint64_t generation);
    void rejectNonce(Lock& lock, FollowUp& followUp, Connection& connection, std::uint8_t received);

    // On the responding side: a challenge with the right nonce has been accepted in this punch.
    bool authenticated = false;
    // The communicator that receives the punched connection: the game client on the joining side,
    // the game server on the hosting side.
    Communicator* consumer = nullptr;
    // Joining side only: the game client's connection that waits for the punch.
    std::shared_ptr<Connection> consumerConnection;
    std::uint8_t nonce = 0;
    std::shared_ptr<Connection> masterServerConnection;
    // This side sends the challenge and expects the acknowledgement.
    bool isChallenger = false;
    // Connections of this punch that brought a wrong nonce.
    std::uint32_t wrongNonces = 0;
    std::unique_ptr<Deadline> timeoutDeadline;
};

} // namespace ferun::network::tcp
