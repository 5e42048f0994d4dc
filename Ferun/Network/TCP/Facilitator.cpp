#include "Ferun/Network/TCP/Facilitator.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/TCP/ConnectionIO.h"
#include "Ferun/Network/TCP/Server.h"
#include "Ferun/Network/TCP/TCP.h"

namespace ferun::network::tcp {

using boost::system::error_code;

namespace {

// A facilitator reads a single small packet from each of its connections.
constexpr std::uint32_t facilitatorFrameLimit = 64 * 1024;

// The facilitator's three slots: the peer's public endpoint, its private one, an accepted socket.
constexpr std::uint32_t slotCount = 3;

} // namespace

Facilitator::Facilitator(TCP& tcp)
    : Communicator(tcp, facilitatorFrameLimit), timeoutDeadline(std::make_unique<Deadline>(tcp.getIOContext()))
{
    // A punched socket changes hands after its one frame: nothing beyond it may be read, and a
    // packet taken for the main thread is handled before the next is taken.
    setReadsWholeFramesOnly(true);
    setHandingBatchSize(1);
    Lock lock(getMutex());
    resizeConnectionTable(lock, slotCount);
}

Facilitator::~Facilitator()
{
    Lock lock(getMutex());
    timeoutDeadline->cancel();
}

std::string Facilitator::getName() const { return "Facilitator"; }

void Facilitator::stop()
{
    {
        Lock lock(getMutex());
        reset(lock);
    }
    Communicator::stop();
}

void Facilitator::ping() {}

bool Facilitator::connect(Lock& callerLock, const std::shared_ptr<Connection>& connection)
{
    Lock lock(getMutex());
    if (!masterServerConnection) {
        FERUN_LOG_WARNING(getLogPrefix() + " Relay not set.");
        return false;
    }
    if (consumer) {
        FERUN_LOG_WARNING(getLogPrefix() + " Consumer already set.");
    }
    reset(lock);
    Client& client = getTCP().getClient();
    consumer = &client;
    // The caller holds the client's lock, under which the link and the connection are read.
    core::Packet body;
    body.encode(connection->connectionIDOnRelay);
    client.enqueue(callerLock,
                   Packet(MessageID::punchHoleRequest, std::move(body), masterServerConnection->connectionID, -1));
    consumerConnection = connection;
    connection->io->reconnectDeadline.cancel();
    connection->io->timeoutDeadline.cancel();
    armDeadline(lock, getTCP().getSettings().punchRequestTimeout);
    return true;
}

void Facilitator::punchHole(Packet& packet)
{
    TCP& tcp = getTCP();
    // The link belongs to the client, the listening socket to the server: each is looked at
    // under its owner's lock, before the facilitator's is taken.
    const std::shared_ptr<Connection> link = getMasterServerConnection();
    bool linkUp = false;
    std::string localHost;
    std::uint16_t localPort = 0;
    if (link) {
        Client& client = tcp.getClient();
        Lock clientLock(client.getMutex());
        linkUp = link->getState() == Connection::State::CONNECTED;
        localHost = link->getLocalAddress();
        localPort = link->getLocalPort();
    }
    if (!linkUp) {
        FERUN_LOG_WARNING(getLogPrefix() + " Not connected to relay.");
        return;
    }
    bool serverListening = false;
    {
        Server& server = tcp.getServer();
        Lock serverLock(server.getMutex());
        serverListening = server.isAcceptorOpen(serverLock);
    }
    std::string publicHost;
    std::uint16_t publicPort = 0;
    std::string privateHost;
    std::uint16_t privatePort = 0;
    std::uint8_t newNonce = 0;
    std::uint8_t challenger = 0;
    packet.decode(publicHost);
    packet.decode(publicPort);
    packet.decode(privateHost);
    packet.decode(privatePort);
    packet.decode(newNonce);
    packet.decode(challenger);
    if (!packet.isValid()) {
        return;
    }

    Lock lock(getMutex());
    if (!consumer) {
        // The hosting side: only a game that is hosted here can be joined.
        if (!serverListening) {
            return;
        }
        consumer = &tcp.getServer();
    }
    // A punch already under way starts over.
    stopListening(lock);
    cleanup(lock);
    nonce = newNonce;
    isChallenger = challenger != 0;
    authenticated = false;
    wrongNonces = 0;

    // Every attempt leaves from the port the master server saw, so that a router that let the
    // link through lets these through too.
    const auto attempt = [&](const std::string& host, std::uint16_t port, std::int32_t slot, const char* which) {
        if (port == 0 || host.empty()) {
            FERUN_LOG_WARNING(getLogPrefix() + " Remote " + which + " host or port unknown.");
            return;
        }
        ConnectParameters parameters;
        parameters.reuseAddress = true;
        parameters.host = host;
        parameters.port = port;
        parameters.connectionID = slot;
        parameters.localHost = localHost;
        parameters.localPort = localPort;
        Communicator::connect(lock, parameters);
    };
    attempt(publicHost, publicPort, 0, "public");
    // The same endpoint twice is tried once.
    if (privatePort != publicPort || privateHost != publicHost) {
        attempt(privateHost, privatePort, 1, "private");
    }
    listen(lock, localHost, localPort, slotCount);
    armDeadline(lock, tcp.getSettings().punchTimeout);
}

void Facilitator::cancel(std::uint32_t connectionID, Communicator& caller)
{
    if (&caller == this) {
        return;
    }
    Lock lock(getMutex());
    if (!consumer || &caller != consumer) {
        return;
    }
    if (&caller == &getTCP().getClient()) {
        FERUN_ASSERT(consumerConnection);
        if (static_cast<std::int32_t>(connectionID) != consumerConnection->connectionID) {
            return;
        }
    }
    // For the game server any connection of its own that comes or goes calls the punch off.
    reset(lock);
}

std::int32_t Facilitator::getConsumerConnectionID()
{
    Lock lock(getMutex());
    return consumerConnection ? consumerConnection->connectionID : -1;
}

bool Facilitator::isPunching()
{
    Lock lock(getMutex());
    return consumer != nullptr;
}

void Facilitator::setMasterServerConnection(std::shared_ptr<Connection> connection)
{
    Lock lock(getMutex());
    masterServerConnection = std::move(connection);
}

std::shared_ptr<Connection> Facilitator::getMasterServerConnection()
{
    Lock lock(getMutex());
    return masterServerConnection;
}

// -- Punching connections ----------------------------------------------------------------------

void Facilitator::onConnect(const error_code& error, const ConnectAttempt& attempt,
                            const std::shared_ptr<Connection>& connection)
{
    Lock lock(getMutex());
    if (connection->session != attempt.session || connection->getState() != Connection::State::CONNECTING) {
        return;
    }
    connection->io->timeoutDeadline.cancel();
    if (!error) {
        connected(lock, connection);
        return;
    }
    if (tryNextEndpoint(lock, connection, attempt)) {
        return;
    }
    // The peer's router may not have let us through yet: try again shortly, until the punch
    // completes or is called off. The retry is not bound to the link's port.
    FERUN_LOG_DEBUG(describeError(error));
    armReconnect(connection, getTCP().getSettings().punchRetryInterval);
}

void Facilitator::connected(Lock& lock, const std::shared_ptr<Connection>& connection)
{
    // No event for the game: the connection is the game's only once the nonce is exchanged.
    connection->state = Connection::State::CONNECTED;
    connection->connectAttempts = 0;
    connection->io->timeoutDeadline.cancel();
    connection->io->reconnectDeadline.cancel();
    connection->frameReader.setLengthLimit(getReadBufferSizeLimit());
    // The punch's few frames take memory of their own.
    connection->frameReader.setSpares(nullptr);
    if (isChallenger) {
        Packet challenge(MessageID::punchHoleChallenge, connection->connectionID, -1);
        challenge.encode(nonce);
        enqueue(lock, std::move(challenge));
    }
    Communicator::onRead(lock, error_code(), 0, connection);
}

bool Facilitator::onFrame(Lock& lock, const std::shared_ptr<Connection>& connection, core::PacketBuffer&& bytes)
{
    if (connection->getState() != Connection::State::CONNECTED) {
        return false;
    }
    restartTimeout(connection);
    appendReceived(lock, *connection, Packet(std::move(bytes), -1, connection->connectionID));
    // One packet per connection: the socket may change hands after it.
    return false;
}

void Facilitator::process(Packet& packet)
{
    const std::uint16_t id = packet.getID();
    const std::int32_t sender = packet.getSenderID();
    if (id == MessageID::disconnected || sender < 0) {
        // A punching connection that failed: its slot empties as this, its last packet, is taken.
        return;
    }
    FollowUp followUp;
    bool unexpected = true;
    if (id == MessageID::punchHoleAcknowledge || id == MessageID::punchHoleChallenge) {
        std::uint8_t received = 0;
        packet.decode(received);
        Lock lock(getMutex());
        const std::shared_ptr<Connection> connection = getSharedConnection(lock, static_cast<std::uint32_t>(sender));
        if (!connection) {
            // Closed meanwhile (the punch ended or started over).
            return;
        }
        const bool expected = consumer && packet.isValid() &&
                              (id == MessageID::punchHoleAcknowledge ? isChallenger : !isChallenger && !authenticated);
        if (expected) {
            unexpected = false;
            if (received != nonce) {
                rejectNonce(lock, followUp, *connection, received);
            } else {
                if (id == MessageID::punchHoleChallenge) {
                    authenticated = true;
                    Packet answer(MessageID::punchHoleAcknowledge, sender, -1);
                    answer.encode(nonce);
                    enqueue(lock, std::move(answer));
                }
                core::logger.log(getLogPrefix() + " Punch hole authenticated " + connection->toString() + ".");
                followUp = completePunchHole(lock, static_cast<std::uint32_t>(sender));
            }
        }
    }
    if (unexpected) {
        logPacket(packet, core::toString(static_cast<unsigned int>(id)));
        Lock lock(getMutex());
        removeConnectionByID(lock, sender);
        return;
    }
    carryOut(followUp);
}

void Facilitator::rejectNonce(Lock& lock, FollowUp& followUp, Connection& connection, std::uint8_t received)
{
    core::logger.log(getLogPrefix() + " Invalid nonce from " + connection.toString() + ": " +
                     core::toString(static_cast<unsigned int>(received)));
    removeConnectionByID(lock, connection.connectionID);
    // Whoever sends wrong nonces is not the peer we were introduced to: a few of them end the punch
    // rather than leave the port open to guesses.
    if (++wrongNonces < core::limits::maxPunchNonceFailures) {
        return;
    }
    FERUN_LOG_WARNING(getLogPrefix() + " " + core::toString(wrongNonces) + " wrong nonces: punching ends.");
    stopListening(lock);
    cleanup(lock);
    timeoutDeadline->cancel();
    followUp = giveUp(lock);
}

Facilitator::FollowUp Facilitator::completePunchHole(Lock& lock, std::uint32_t connectionID)
{
    FERUN_ASSERT(connectionID < getConnectionSlotCount(lock));
    FollowUp followUp;
    // The acknowledgement, and any write of ours, has left before the socket changes hands.
    flushAndWait(lock);
    const std::shared_ptr<Connection> connection = getSharedConnection(lock, connectionID);
    if (!connection || connection->getState() != Connection::State::CONNECTED || connection->writeInFlight) {
        removeConnectionByID(lock, static_cast<std::int32_t>(connectionID));
        return followUp;
    }
    // From here on nothing of the facilitator's touches the connection: its waits are called off,
    // and it leaves the table without its socket being closed.
    connection->io->timeoutDeadline.cancel();
    connection->io->reconnectDeadline.cancel();
    takeConnection(lock, connectionID);
    followUp.punched = connection;
    followUp.consumer = consumer;
    followUp.waiting = consumerConnection;
    reset(lock);
    return followUp;
}

Facilitator::FollowUp Facilitator::giveUp(Lock& lock)
{
    FollowUp followUp;
    if (!consumerConnection) {
        reset(lock);
        return followUp;
    }
    FERUN_LOG_DEBUG("RELAY_SESSION_START");
    FERUN_ASSERT(consumer == &getTCP().getClient());
    // The punch stays in place (its attempts go on) until the session is established, which
    // calls it off, or until it is called off otherwise.
    followUp.requestRelay = true;
    followUp.waiting = consumerConnection;
    followUp.link = masterServerConnection;
    return followUp;
}

void Facilitator::carryOut(FollowUp& followUp)
{
    if (followUp.punched) {
        Connection& punched = *followUp.punched;
        Communicator& receiver = *followUp.consumer;
        Lock lock(receiver.getMutex());
        bool taken = false;
        if (followUp.waiting) {
            // The joining side: the punched connection replaces the one waiting in its slot, if
            // the game has not moved on meanwhile.
            Connection& waiting = *followUp.waiting;
            const std::int32_t slot = waiting.connectionID;
            if (slot >= 0 && receiver.getConnection(lock, static_cast<std::uint32_t>(slot)) == &waiting &&
                waiting.getState() != Connection::State::CONNECTED) {
                punched.autoReconnect = waiting.autoReconnect;
                punched.connectionID = slot;
                punched.connectionIDOnRelay = waiting.connectionIDOnRelay;
                receiver.addConnection(lock, followUp.punched);
                taken = true;
            }
        } else if (receiver.isAcceptorOpen(lock) && receiver.hasFreeSlot(lock)) {
            // The hosting side: a new player in the server's first free slot.
            punched.autoReconnect = false;
            punched.connectionID = -1;
            receiver.addConnection(lock, followUp.punched);
            taken = true;
        }
        if (taken) {
            FERUN_LOG_DEBUG("PUNCH COMPLETE");
        } else {
            FERUN_LOG_DEBUG("Punched connection no longer wanted: " + punched.toString());
            punched.closeSocket();
        }
    }
    if (followUp.requestRelay) {
        Client& client = getTCP().getClient();
        Lock lock(client.getMutex());
        Connection& waiting = *followUp.waiting;
        const std::int32_t slot = waiting.connectionID;
        if (slot < 0 || client.getConnection(lock, static_cast<std::uint32_t>(slot)) != &waiting ||
            waiting.getState() == Connection::State::CONNECTED) {
            // The join went another way meanwhile.
            return;
        }
        const std::shared_ptr<Connection>& link = followUp.link;
        if (link && link->getState() == Connection::State::CONNECTED &&
            client.getConnection(lock, static_cast<std::uint32_t>(link->connectionID)) == link.get()) {
            core::Packet body;
            body.encode(waiting.connectionIDOnRelay);
            client.enqueue(lock, Packet(MessageID::relaySessionStart, std::move(body), link->connectionID, -1));
            waiting.relayRequested = true;
        } else {
            // No master server to ask: the join fails as a failed connect does.
            client.endConnection(lock, followUp.waiting);
        }
    }
}

void Facilitator::reset(Lock& lock)
{
    FERUN_LOG_DEBUG("RESET");
    stopListening(lock);
    cleanup(lock);
    authenticated = false;
    consumerConnection.reset();
    consumer = nullptr;
    wrongNonces = 0;
    timeoutDeadline->cancel();
}

void Facilitator::armDeadline(Lock&, std::chrono::steady_clock::duration wait)
{
    timeoutDeadline->arm(wait, [this](const error_code& error, std::uint64_t generation) {
        onTimeoutDeadline(error, generation);
    });
}

void Facilitator::onTimeoutDeadline(const error_code& error, std::uint64_t generation)
{
    if (error) {
        return;
    }
    FollowUp followUp;
    {
        Lock lock(getMutex());
        if (!timeoutDeadline->fire(generation)) {
            return;
        }
        FERUN_LOG_DEBUG("onTimeoutDeadline");
        followUp = giveUp(lock);
    }
    carryOut(followUp);
}

} // namespace ferun::network::tcp
