#include "Ferun/Network/TCP/Communicator.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Network/ConnectedMessage.h"
#include "Ferun/Network/DisconnectedMessage.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/TCP/ConnectionIO.h"
#include "Ferun/Network/TCP/ConnectionSummary.h"
#include "Ferun/Network/TCP/Facilitator.h"
#include "Ferun/Network/TCP/PortMapper.h"
#include "Ferun/Network/TCP/Server.h"
#include "Ferun/Network/TCP/TCP.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/system/system_error.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

namespace ferun::network::tcp {

namespace asio = boost::asio;
namespace limits = core::limits;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;
using core::toString;

namespace {

// A gather write takes at most this many pieces at a time (the system's own limit is higher).
constexpr std::size_t maxWritePieces = 64;

// Packets handed between threads were last written by another core: a loop over many asks for
// the bytes of the one this many places on while it handles the current one, so that their
// fetches overlap instead of each waiting in turn.
constexpr std::size_t prefetchDistance = 4;

void prefetch(const void* address) { __builtin_prefetch(address); }

// A step that has handed over or sent at least this many packets leaves freeing their bytes to an
// I/O thread: freeing memory that another thread took costs the main thread more than handling a
// small packet does.
constexpr std::size_t offloadedFreeCount = 256;

// The bytes of handled packets up to this size are kept for the small frames still to come, so
// that a burst of small packets is cut into memory that is already there: without them every
// packet costs a call to the allocator on an I/O thread and a free of memory another thread took.
constexpr std::size_t maxSpareCapacity = FrameReader::Spares::spareFrameSize;

asio::ip::resolver_base::flags getResolverFlags(const std::string& host)
{
    // Ports are numbers, never service names to look up.
    asio::ip::resolver_base::flags flags = asio::ip::resolver_base::numeric_service;
    if (host == "127.0.0.1") {
        flags = flags | asio::ip::resolver_base::passive;
    }
    return flags;
}

std::string toText(std::uint16_t value) { return toString(static_cast<unsigned int>(value)); }

// The time of a receipt, noted for every packet: the system's coarse reading of the same monotonic
// clock costs a fraction of a precise one, and a silence of minutes does not need its microseconds.
Clock::time_point receiptTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return Clock::time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

std::string toSecondsText(Clock::duration duration)
{
    return core::formatDecimal(std::chrono::duration<double>(duration).count(), 3, true);
}

} // namespace

// The sockets of the communicator itself: the listening socket and the resolver.
struct Communicator::IO {
    explicit IO(asio::io_context& ioContext) : acceptor(ioContext), resolver(ioContext) {}

    asio::ip::tcp::acceptor acceptor;
    // The connection waiting for the next accepted socket; null while not accepting. The accept
    // in flight holds it too, so it outlives a stop that comes before the completion.
    std::shared_ptr<Connection> acceptConnection;
    // Raised with every accept started or abandoned, so an outdated completion does nothing.
    std::uint64_t acceptGeneration = 0;
    // Each communicator resolves with its own resolver, always under its own lock.
    asio::ip::tcp::resolver resolver;
    // Where the listening socket is bound; kept to bind it again while the table is full.
    asio::ip::tcp::endpoint boundEndpoint;
    // Whether the socket listens (it is only bound while the table is full and nobody can make room).
    bool listening = false;
    // A newcomer accepted while the table was full, waiting for the slot of the peer it displaced.
    std::shared_ptr<Connection> waitingConnection;
    std::vector<WriteBuffer::Segment> segments;
};

// A packet on its way into write buffers: large ones are shared between the connections.
struct Communicator::Outgoing {
    std::uint16_t id = 0;
    const Packet* packet = nullptr;
    SharedBytes shared;
};

Communicator::Communicator(TCP& tcp, std::uint32_t readBufferSizeLimit)
    : tcp(tcp), io(std::make_unique<IO>(tcp.getIOContext())), connections(2), readBufferSizeLimit(readBufferSizeLimit)
{
}

Communicator::~Communicator()
{
    Lock lock(mutex);
    stopListening(lock);
    cleanup(lock);
}

std::string Communicator::getName() const { return "Communicator"; }

std::string Communicator::getLogPrefix() const { return "[" + getName() + "]"; }

void Communicator::stop()
{
    handing.clear();
    handingNext = 0;
    Lock lock(mutex);
    stopListening(lock);
    cleanup(lock);
}

Facilitator* Communicator::getFacilitatorIfAny() const { return tcp.getFacilitatorIfAny(); }

std::string Communicator::describeError(const error_code& error) const
{
    return std::string(error.category().name()) + ": " + error.message();
}

// -- Queues ----------------------------------------------------------------------------------

void Communicator::send(std::uint16_t id, core::Packet body, std::int32_t connectionID)
{
    enqueue(Packet(id, std::move(body), connectionID, -1));
}

Communicator::SharedPacket Communicator::share(Packet&& packet)
{
    if (!packet.hasID()) {
        return nullptr;
    }
    return std::make_shared<const core::PacketBuffer>(std::move(packet.getData()));
}

void Communicator::send(const SharedPacket& packet, std::int32_t connectionID)
{
    if (!packet || packet->size() < 2) {
        return;
    }
    std::lock_guard<std::mutex> queueLock(queueMutex);
    queuedPackets.push_back({Packet(), packet});
    queuedPackets.back().packet.setReceiverID(connectionID);
}

void Communicator::enqueue(Packet packet)
{
    // The queue has a lock of its own: the game queues packets while the I/O threads hold the
    // communicator's lock for whole reads.
    std::lock_guard<std::mutex> queueLock(queueMutex);
    queuedPackets.push_back(Queued{std::move(packet), nullptr});
}

void Communicator::enqueue(Lock&, Packet packet) { enqueue(std::move(packet)); }

namespace {

// What a received packet holds of our memory while it waits: its bytes and its queue entry.
std::uint64_t chargeOf(const Packet& packet)
{
    return packet.getData().capacity() + sizeof(ReceivedQueue::Entry);
}

// The most memory a read's bytes can come to once cut into packets: frames of one byte (five on
// the wire with their length), each in a spare buffer of the largest size kept.
constexpr std::uint64_t maxChargePerWireByte = (FrameReader::Spares::spareFrameSize + sizeof(ReceivedQueue::Entry)) / 5 + 1;

// Below this a read is not worth starting: reading waits for the main thread instead.
constexpr std::size_t minReadAllowance = 512;

} // namespace

void Communicator::appendReceived(Lock&, Connection& connection, Packet packet)
{
    connection.receivedBytes += chargeOf(packet);
    connection.received.push_back({nextSequence++, std::move(packet)});
}

void Communicator::clearReceived(Lock&, Connection& connection)
{
    connection.received.clear();
    connection.receivedBytes = 0;
}

namespace {

// Reads the frame's budget clock only as often as the packets' pace calls for. After each reading
// it lets through, without reading again, as many packets as would take a quarter of the budget
// left at the pace seen since the previous reading, and never more than maxUnchecked; near the
// end of the budget that is every packet. A clock reading costs as much as handing over a small
// packet, so reading it before every one would halve the rate of a busy receive step.
class BudgetCheck {
public:
    explicit BudgetCheck(core::Timer& timer) : timer(timer) {}

    // The next question reads the clock: a batch handed over whatever the budget may have taken
    // any time.
    void readNextTime() { unchecked = 0; }

    // True once the budget is spent; each false lets one packet through.
    bool spent()
    {
        if (timer.isTriggered()) {
            return true;
        }
        if (unchecked > 0) {
            --unchecked;
            ++sinceReading;
            return false;
        }
        timer.updateFromClock();
        if (timer.isTriggered()) {
            return true;
        }
        const double elapsed = timer.getElapsedTime();
        const double pace = sinceReading > 0 ? (elapsed - lastElapsed) / static_cast<double>(sinceReading) : -1.0;
        if (pace < 0.0) {
            // Nothing to judge the pace by yet: read again at the next packet.
            unchecked = 0;
        } else if (pace == 0.0) {
            unchecked = maxUnchecked;
        } else {
            const double affordable = timer.getRemainingTime() / (4.0 * pace);
            unchecked = affordable >= maxUnchecked ? maxUnchecked : static_cast<std::uint32_t>(affordable);
        }
        lastElapsed = elapsed;
        sinceReading = 1;
        return false;
    }

private:
    static constexpr std::uint32_t maxUnchecked = 31;

    core::Timer& timer;
    double lastElapsed = 0.0;
    std::uint32_t sinceReading = 0;
    std::uint32_t unchecked = 0;
};

} // namespace

const std::shared_ptr<Connection>* Communicator::findNext(Lock&, std::int32_t connectionID, bool& fromBatch) const
{
    // An open batch is handed over whole, whatever the budget and the connection asked for.
    fromBatch = false;
    for (const std::shared_ptr<Connection>& connection : connections) {
        if (!connection || !connection->batchOpen) {
            continue;
        }
        if (connection->received.empty()) {
            return nullptr;
        }
        if (!connection->deliverable) {
            FERUN_ASSERT(connection->getState() == Connection::State::CONNECTED);
            return nullptr;
        }
        fromBatch = true;
        return &connection;
    }
    // Otherwise the connections take turns, one packet each, from the one after the last
    // served: a peer that sends without pause never makes the others wait behind everything it
    // sent, and with a share it hands over no more than that in a step. Within a connection the
    // packets keep their order; a connection holding back a batch keeps its packets while the
    // others go on.
    const std::size_t count = connections.size();
    for (std::size_t turn = 0; turn < count; ++turn) {
        const std::shared_ptr<Connection>& connection = connections[(nextSlot + turn) % count];
        if (!connection || connection->received.empty()) {
            continue;
        }
        if (!connection->deliverable) {
            FERUN_ASSERT(connection->getState() == Connection::State::CONNECTED);
            continue;
        }
        if (connectionID != -1 && connection->connectionID != connectionID) {
            continue;
        }
        // The last packets of a connection that has gone are not held back: its slot frees once
        // they are handed over.
        if (peerStepShare != 0 && connection->getState() == Connection::State::CONNECTED &&
            connection->countedStep == receiveStep && connection->stepTaken >= peerStepShare) {
            continue;
        }
        return &connection;
    }
    return nullptr;
}

void Communicator::takePacket(Lock& lock, const std::shared_ptr<Connection>& connection, Handing& entry)
{
    entry.packet = std::move(connection->received.front().packet);
    entry.source = connection->serial;
    entry.exempt = connection->batchOpen;
    entry.dropped = false;
    entry.last.reset();
    connection->received.pop_front();
    connection->receivedBytes -= std::min(connection->receivedBytes, chargeOf(entry.packet));
    if (connection->countedStep != receiveStep) {
        connection->countedStep = receiveStep;
        connection->stepTaken = 0;
    }
    ++connection->stepTaken;
    nextSlot = static_cast<std::size_t>(connection->connectionID) + 1;
    if (connection->readingHeld && connection->receivedBytes <= receiveLimit / 2) {
        resumeReading(lock, connection);
    }
    if (connection->received.size() > 2 * prefetchDistance) {
        prefetch(&connection->received[2 * prefetchDistance]);
    }
    if (connection->received.size() > prefetchDistance) {
        prefetch(connection->received[prefetchDistance].packet.getData().data());
    }
    FERUN_ASSERT(entry.packet.getSenderID() == connection->connectionID);
    switch (entry.packet.getID()) {
    case MessageID::batchBegin:
        connection->batchOpen = true;
        break;
    case MessageID::batchEnd:
    // A batch cut short by the connection's end closes with it.
    case MessageID::disconnected:
        connection->batchOpen = false;
        break;
    default:
        break;
    }
    const auto pending =
        pendingPacketCounts.empty() ? pendingPacketCounts.end() : pendingPacketCounts.find(connection->connectionID);
    if (pending != pendingPacketCounts.end()) {
        --pending->second;
        FERUN_LOG_DEBUG(connection->toString() + " has " + toString(pending->second) + " packets remaining.");
        if (pending->second <= 0) {
            pendingPacketCounts.erase(pending);
            // The slot stays taken until the game has this packet: until then a new peer must not
            // get the id under which the old one's packets are still being handed over.
            entry.last = connection;
        }
    }
}

Packet Communicator::handOver(Handing& entry)
{
    if (entry.last) {
        Lock lock(mutex);
        const std::shared_ptr<Connection> connection = std::move(entry.last);
        if (getConnection(lock, static_cast<std::uint32_t>(connection->connectionID)) == connection.get() &&
            !connection->autoReconnect) {
            removeConnection(lock, *connection);
        }
    }
    return std::move(entry.packet);
}

void Communicator::fillHanding(Lock& lock, bool batchOnly)
{
    removalsSeen = removals.load(std::memory_order_relaxed);
    for (std::size_t count = 0; count < handingBatchSize; ++count) {
        bool fromBatch = false;
        const std::shared_ptr<Connection>* next = findNext(lock, -1, fromBatch);
        if (!next || (batchOnly && !fromBatch)) {
            return;
        }
        handing.emplace_back();
        takePacket(lock, *next, handing.back());
    }
}

Packet Communicator::getPacket(std::int32_t connectionID)
{
    // One packet is a step of its own: the peers' shares hold within a receive step.
    ++receiveStep;
    core::Timer& budget = tcp.getBudgetTimer();
    budget.updateFromClock();
    checkHandingSources();
    // Packets already taken for the main thread come first: they arrived before any still queued.
    for (std::size_t index = handingNext; index < handing.size(); ++index) {
        Handing& entry = handing[index];
        if (entry.dropped || (connectionID != -1 && entry.packet.getSenderID() != connectionID)) {
            continue;
        }
        if (!entry.exempt && budget.isTriggered()) {
            return Packet();
        }
        Handing taken = std::move(entry);
        handing.erase(handing.begin() + static_cast<std::ptrdiff_t>(index));
        return handOver(taken);
    }
    Lock lock(mutex);
    bool fromBatch = false;
    const std::shared_ptr<Connection>* next = findNext(lock, connectionID, fromBatch);
    if (!next || (!fromBatch && budget.isTriggered())) {
        return Packet();
    }
    Handing entry;
    takePacket(lock, *next, entry);
    lock.unlock();
    return handOver(entry);
}

void Communicator::setDispatching(Lock& lock, bool value)
{
    FERUN_ASSERT(lock.owns_lock() && lock.mutex() == &mutex);
    dispatching = value;
}

bool Communicator::isDispatching(Lock& lock) const
{
    FERUN_ASSERT(lock.owns_lock() && lock.mutex() == &mutex);
    return dispatching;
}

void Communicator::freeOnIOThread(std::vector<core::PacketBuffer>&& spent)
{
    asio::post(tcp.getIOContext(), [spent = std::move(spent)] {});
}

void Communicator::keepSpareBuffers(Lock&, std::vector<core::PacketBuffer>& buffers)
{
    for (core::PacketBuffer& buffer : buffers) {
        if (!spareBuffers.keep(buffer)) {
            spentReceived.push_back(std::move(buffer));
        }
    }
    buffers.clear();
}

void Communicator::dispatchReceived()
{
    // Whichever way the step ends, the large bytes it has handed over are freed.
    struct ReleaseSpent {
        ~ReleaseSpent()
        {
            if (communicator.spentReceived.size() >= offloadedFreeCount) {
                communicator.freeOnIOThread(std::move(communicator.spentReceived));
            }
            communicator.spentReceived.clear();
        }
        Communicator& communicator;
    } releaseSpent{*this};
    // The peers' shares start anew.
    ++receiveStep;
    // The step's first lock asks whether it may hand anything over at all, and gives back the
    // bytes of the previous step's packets.
    bool checked = false;
    if (handingNext < handing.size()) {
        Lock lock(mutex);
        if (!dispatching) {
            return;
        }
        keepSpareBuffers(lock, handedBuffers);
        checked = true;
    }
    BudgetCheck budget(tcp.getBudgetTimer());
    for (;;) {
        if (handingNext == handing.size()) {
            // One lock takes a run of packets in arrival order; they are handed over one by one
            // without it, and what the budget leaves is handed over first in the next frame.
            handing.clear();
            handingNext = 0;
            const bool spent = budget.spent();
            Lock lock(mutex);
            if (!checked && !dispatching) {
                return;
            }
            checked = true;
            keepSpareBuffers(lock, handedBuffers);
            fillHanding(lock, spent);
            if (handing.empty()) {
                return;
            }
        }
        checkHandingSources();
        Handing& entry = handing[handingNext];
        if (entry.dropped) {
            ++handingNext;
            continue;
        }
        if (entry.exempt) {
            budget.readNextTime();
        } else if (budget.spent()) {
            return;
        }
        ++handingNext;
        Packet packet = handOver(entry);
        if (!packet.hasID() || packet.getID() == 0) {
            if (packet.getSize() > 0) {
                FERUN_LOG_DEBUG(getLogPrefix() + " Dropped a packet without a message id (" +
                                toString(packet.getSize()) + " B) from connection " +
                                toString(packet.getSenderID()) + ".");
            }
            return;
        }
        process(packet);
        core::PacketBuffer& bytes = packet.getData();
        if (bytes.capacity() > maxSpareCapacity) {
            spentReceived.push_back(std::move(bytes));
        } else if (bytes.capacity() > 0) {
            handedBuffers.push_back(std::move(bytes));
        }
    }
}

void Communicator::checkHandingSources()
{
    if (handingNext == handing.size() || removals.load(std::memory_order_acquire) == removalsSeen) {
        return;
    }
    Lock lock(mutex);
    removalsSeen = removals.load(std::memory_order_relaxed);
    for (std::size_t index = handingNext; index < handing.size(); ++index) {
        Handing& entry = handing[index];
        const Connection* connection = getConnection(lock, static_cast<std::uint32_t>(entry.packet.getSenderID()));
        if (!entry.dropped && (!connection || connection->serial != entry.source)) {
            entry.dropped = true;
            entry.packet = Packet();
            entry.last.reset();
        }
    }
}

void Communicator::dropHanding(std::int32_t connectionID)
{
    for (std::size_t index = handingNext; index < handing.size(); ++index) {
        Handing& entry = handing[index];
        if (connectionID == -1 || entry.packet.getSenderID() == connectionID) {
            entry.dropped = true;
            entry.packet = Packet();
            entry.last.reset();
        }
    }
}

void Communicator::process(Packet& packet)
{
    switch (packet.getID()) {
    case MessageID::connected:
        getListeners().send(ConnectedMessage(packet.getSenderID()));
        break;
    case MessageID::disconnected:
        getListeners().send(DisconnectedMessage(packet.getSenderID()));
        break;
    case MessageID::ping: {
        // A few answers a second, however often the peer asks.
        Lock lock(mutex);
        Connection* connection = getConnection(lock, static_cast<std::uint32_t>(packet.getSenderID()));
        if (connection == nullptr || !connection->pingAnswers.take(Clock::now())) {
            break;
        }
        lock.unlock();
        enqueue(Packet(MessageID::pingReply, core::Packet(), packet.getSenderID(), -1));
        break;
    }
    case MessageID::pingReply:
        measurePingReply(packet);
        break;
    case MessageID::createMatchmakingLobby:
    case MessageID::servers:
        // The game's to act on; here only a foreign one is noted.
        acceptMasterServerMessage(packet);
        break;
    case MessageID::punchHoleStart:
        if (acceptMasterServerMessage(packet)) {
            if (Facilitator* facilitator = getFacilitatorIfAny()) {
                facilitator->punchHole(packet);
            }
        }
        break;
    case MessageID::punchHoleCancel:
        if (acceptMasterServerMessage(packet)) {
            processPunchHoleCancel();
        }
        break;
    case MessageID::relayData: {
        // The most frequent message of a relayed game: one lock checks the sender and delivers
        // to the client's own connection to a host; else it is for a player of the server here.
        Lock lock(mutex);
        const Connection* sender = getConnection(lock, static_cast<std::uint32_t>(packet.getSenderID()));
        if (!sender || !sender->masterServerLink) {
            lock.unlock();
            acceptMasterServerMessage(packet);
            break;
        }
        if (processRelayData(lock, packet)) {
            break;
        }
        lock.unlock();
        Server& server = tcp.getServer();
        if (this != &server) {
            server.processRelayDataLocked(packet);
        }
        break;
    }
    case MessageID::relaySessionEnd:
        if (acceptMasterServerMessage(packet)) {
            processRelaySessionEnd(packet);
        }
        break;
    case MessageID::relaySessionEstablished:
        if (acceptMasterServerMessage(packet)) {
            processRelaySessionEstablished(packet);
        }
        break;
    default:
        break;
    }
}

bool Communicator::measurePingReply(const Packet& packet)
{
    Lock lock(mutex);
    Connection* connection = getConnection(lock, static_cast<std::uint32_t>(packet.getSenderID()));
    if (connection == nullptr || !connection->pingOutstanding) {
        return false;
    }
    connection->pingOutstanding = false;
    connection->updatePing();
    return true;
}

bool Communicator::acceptMasterServerMessage(const Packet& packet)
{
    Lock lock(mutex);
    Connection* connection = getConnection(lock, static_cast<std::uint32_t>(packet.getSenderID()));
    if (connection && connection->masterServerLink) {
        return true;
    }
    // Once per connection: a peer sending these by the thousand must not fill the log.
    if (connection && !connection->foreignMasterMessageLogged) {
        connection->foreignMasterMessageLogged = true;
        core::logger.log(getLogPrefix() + " Dropped message " + toText(packet.getID()) + " (" +
                         toString(packet.getSize()) + " B) from connection " + toString(packet.getSenderID()) + " (" +
                         connection->getRemoteAddress() + ":" + toText(connection->getRemotePort()) +
                         "): only the master server sends it.");
    }
    return false;
}

void Communicator::processPunchHoleCancel()
{
    Facilitator* facilitator = getFacilitatorIfAny();
    if (!facilitator) {
        return;
    }
    const std::int32_t connectionID = facilitator->getConsumerConnectionID();
    if (connectionID == -1) {
        return;
    }
    facilitator->cancel(static_cast<std::uint32_t>(connectionID), *this);
    Lock lock(mutex);
    if (const std::shared_ptr<Connection> connection = getSharedConnection(lock, static_cast<std::uint32_t>(connectionID))) {
        disconnected(lock, connection);
    }
}

void Communicator::processRelaySessionEnd(Packet& packet)
{
    FERUN_LOG_DEBUG("RELAY_SESSION_END");
    std::int32_t relayID = noRelayID;
    packet.decode(relayID);
    if (!packet.isValid() || !hasRelayID(relayID)) {
        return;
    }
    Server& server = tcp.getServer();
    if (!disconnectRelayed(relayID) && this != &server) {
        server.disconnectRelayed(relayID);
    }
}

void Communicator::processRelaySessionEstablished(Packet& packet)
{
    FERUN_LOG_DEBUG("RELAY_SESSION_ESTABLISHED");
    std::string address;
    std::uint16_t port = 0;
    std::int32_t relayID = noRelayID;
    packet.decode(address);
    packet.decode(port);
    packet.decode(relayID);
    if (!packet.isValid() || !hasRelayID(relayID)) {
        return;
    }
    const auto endSession = [&](Lock& lock) {
        Facilitator* facilitator = getFacilitatorIfAny();
        const std::shared_ptr<Connection> link = facilitator ? facilitator->getMasterServerConnection() : nullptr;
        if (link) {
            core::Packet body;
            body.encode(relayID);
            enqueue(lock, Packet(MessageID::relaySessionEnd, std::move(body), link->getConnectionID(), -1));
        }
    };
    {
        Lock lock(mutex);
        // The joining side: the connection that asked for the session comes up through it. Other
        // connections to the same host (a direct one, one relayed already) keep their way.
        std::shared_ptr<Connection> waiting;
        bool known = false;
        for (const std::shared_ptr<Connection>& connection : connections) {
            if (!connection || connection->connectionIDOnRelay != relayID) {
                continue;
            }
            known = true;
            if (!connection->relayedData && connection->getState() != Connection::State::CONNECTED &&
                (!waiting || (connection->relayRequested && !waiting->relayRequested))) {
                waiting = connection;
            }
        }
        if (waiting) {
            closeConnectionSocket(*waiting);
            waiting->relayedData = true;
            connected(lock, waiting);
            if (Facilitator* facilitator = getFacilitatorIfAny()) {
                facilitator->cancel(static_cast<std::uint32_t>(waiting->connectionID), *this);
            }
            return;
        }
        if (known) {
            // Nothing waits for it: every connection to that host is up already, and a session
            // nobody uses is ended.
            bool relayed = false;
            for (const std::shared_ptr<Connection>& connection : connections) {
                relayed = relayed || (connection && connection->connectionIDOnRelay == relayID && connection->relayedData);
            }
            if (!relayed) {
                endSession(lock);
            }
            return;
        }
    }
    // The hosting side: a player joins the game server here through the relay.
    Server& server = tcp.getServer();
    if (this == &server) {
        return;
    }
    const std::shared_ptr<Connection> connection = std::make_shared<Connection>(tcp.getIOContext());
    connection->remoteHost = address;
    connection->remotePort = port;
    connection->connectionIDOnRelay = relayID;
    connection->relayedData = true;
    bool refused = false;
    {
        Lock serverLock(server.getMutex());
        bool known = false;
        for (std::size_t slot = 0; slot < server.connections.size(); ++slot) {
            const Connection* existing = server.connections[slot].get();
            known = known || (existing && existing->relayedData && existing->connectionIDOnRelay == relayID);
        }
        if (known) {
            // Told twice: the player is here already.
            return;
        }
        if (!server.isAcceptorOpen(serverLock)) {
            refused = true;
        } else if (!server.hasFreeSlot(serverLock)) {
            FERUN_LOG_WARNING(server.getLogPrefix() + " No free connection ID: refusing " + connection->toString() + ".");
            refused = true;
        } else {
            connection->connectionID = -1;
            server.addConnection(serverLock, connection);
        }
    }
    if (refused) {
        Lock lock(mutex);
        endSession(lock);
    }
}

bool Communicator::processRelayData(Lock& lock, Packet& packet)
{
    core::PacketBuffer& bytes = packet.getData();
    // The id, the relay id of the connection, then the inner packet.
    constexpr std::size_t header = 2 + 4;
    if (bytes.size() < header) {
        return false;
    }
    std::int32_t relayID = noRelayID;
    std::memcpy(&relayID, bytes.data() + 2, 4);
    if (!hasRelayID(relayID)) {
        return false;
    }
    const std::shared_ptr<Connection>* found = nullptr;
    for (const std::shared_ptr<Connection>& candidate : connections) {
        // Only a connection that travels through the relay hears from it.
        if (candidate && candidate->relayedData && candidate->connectionIDOnRelay == relayID) {
            found = &candidate;
            break;
        }
    }
    if (!found) {
        return false;
    }
    // Held by its slot throughout: nothing below empties the table.
    const std::shared_ptr<Connection>& connection = *found;
    if (connection->getState() != Connection::State::CONNECTED || bytes.size() == header) {
        return true;
    }
    if (bytes.size() - header > readBufferSizeLimit) {
        FERUN_LOG_WARNING("Packet of size " + toString(bytes.size() - header) + " B for connection " +
                          toString(connection->connectionID) + " exceeded readBufferSizeLimit of " +
                          toString(readBufferSizeLimit) + " B.");
        disconnected(lock, connection);
        return true;
    }
    // The inner packet keeps the memory of the relay frame.
    bytes.erase(bytes.begin(), bytes.begin() + header);
    Packet inner(std::move(bytes), -1, connection->connectionID);
    // As from a socket: the connection events are never a peer's to send.
    if (inner.getID() == MessageID::connected || inner.getID() == MessageID::disconnected) {
        return true;
    }
    onPacketReceived(lock, inner, connection);
    if (connection->getState() != Connection::State::CONNECTED) {
        return true;
    }
    if (receiveLimit != 0 && connection->receivedBytes >= receiveLimit) {
        // The relay cannot be held back for one of its peers: the one that fills its bound goes.
        FERUN_LOG_WARNING(getLogPrefix() + " " + connection->toString() + ": " + toString(connection->receivedBytes) +
                          " bytes of packets wait to be handled, the most kept for a peer; disconnecting.");
        disconnected(lock, connection);
        return true;
    }
    appendReceived(lock, *connection, std::move(inner));
    return true;
}

bool Communicator::processRelayDataLocked(Packet& packet)
{
    Lock lock(mutex);
    return processRelayData(lock, packet);
}

bool Communicator::disconnectRelayed(std::int32_t connectionIDOnRelay)
{
    Lock lock(mutex);
    const auto find = [&](bool waiting) -> std::shared_ptr<Connection> {
        for (const std::shared_ptr<Connection>& connection : connections) {
            if (connection && connection->connectionIDOnRelay == connectionIDOnRelay &&
                (waiting ? connection->relayRequested : connection->relayedData)) {
                return connection;
            }
        }
        return nullptr;
    };
    std::shared_ptr<Connection> connection = find(false);
    if (!connection) {
        // The master server refuses the session a join waits for: the join fails.
        connection = find(true);
    }
    if (!connection) {
        return false;
    }
    disconnected(lock, connection);
    return true;
}

void Communicator::announceToMasterServer(std::uint32_t connectionID)
{
    Lock lock(mutex);
    Facilitator* facilitator = getFacilitatorIfAny();
    const std::shared_ptr<Connection> connection = getSharedConnection(lock, connectionID);
    if (!connection) {
        if (facilitator) {
            facilitator->setMasterServerConnection(nullptr);
        }
        return;
    }
    if (connection->getState() != Connection::State::CONNECTED) {
        if (connection->masterServerLink) {
            connection->masterServerLink = false;
            if (facilitator) {
                facilitator->setMasterServerConnection(nullptr);
            }
        }
        return;
    }
    connection->masterServerLink = true;
    if (facilitator) {
        facilitator->setMasterServerConnection(connection);
    }
    core::Packet body;
    body.encode(connection->getLocalAddress());
    body.encode(connection->getLocalPort());
    enqueue(lock, Packet(MessageID::announce, std::move(body), connection->connectionID, -1));
}

void Communicator::ping()
{
    Lock lock(mutex);
    enqueue(lock, Packet(MessageID::ping, core::Packet(), -1, -1));
}

void Communicator::logPacket(const Packet& packet, const std::string& text)
{
    Lock lock(mutex);
    const Connection* connection = getConnection(lock, static_cast<std::uint32_t>(packet.getSenderID()));
    if (!connection) {
        return;
    }
    core::logger.log(getLogPrefix() + " " + text + " (" + toString(packet.getSize()) + " B) from connection " +
                     toString(packet.getSenderID()) + " (" + connection->getRemoteAddress() + ":" +
                     toText(connection->getRemotePort()) + ").");
}

// -- Connection table ------------------------------------------------------------------------

Connection* Communicator::getConnection(Lock&, std::uint32_t connectionID) const
{
    return connectionID < connections.size() ? connections[connectionID].get() : nullptr;
}

std::shared_ptr<Connection> Communicator::getSharedConnection(Lock&, std::uint32_t connectionID) const
{
    return connectionID < connections.size() ? connections[connectionID] : nullptr;
}

std::size_t Communicator::getConnectionSlotCount(Lock&) const { return connections.size(); }

std::int32_t Communicator::findFreeSlot(Lock&) const
{
    for (std::size_t slot = 0; slot < connections.size(); ++slot) {
        if (!connections[slot]) {
            return static_cast<std::int32_t>(slot);
        }
    }
    return -1;
}

void Communicator::addConnection(Lock& lock, std::shared_ptr<Connection> connection)
{
    std::int32_t id = connection->connectionID;
    if (id == -1) {
        id = findFreeSlot(lock);
        if (id == -1) {
            FERUN_THROW("No free connection ID.");
        }
        connection->connectionID = id;
    }
    FERUN_ASSERT(id >= 0 && static_cast<std::uint32_t>(id) < limits::maxConnectionSlots);
    if (static_cast<std::size_t>(id) >= connections.size()) {
        connections.resize(static_cast<std::size_t>(id) + 1);
    }
    if (connections[id] && connections[id] != connection) {
        // The slot is this connection's: a waiting newcomer must not take it meanwhile.
        const bool placing = placesWaitingPeer;
        placesWaitingPeer = false;
        removeConnection(lock, *connections[id]);
        placesWaitingPeer = placing;
    }
    connections[id] = connection;
    connected(lock, connection);
}

void Communicator::addConnectionLocked(std::shared_ptr<Connection> connection)
{
    Lock lock(mutex);
    addConnection(lock, std::move(connection));
}

void Communicator::closeConnectionSocket(Connection& connection)
{
    connection.closeSocket();
    writesFinished.notify_all();
}

void Communicator::removeConnection(Lock& lock, Connection& connection)
{
    // The slot may hold the last reference: keep the connection alive until we are done.
    std::shared_ptr<Connection> keep;
    const std::int32_t id = connection.connectionID;
    if (getConnection(lock, static_cast<std::uint32_t>(id)) == &connection) {
        keep = connections[id];
    }
    FERUN_LOG_DEBUG("REMOVE CONNECTION: " + connection.toString());
    removals.fetch_add(1, std::memory_order_release);
    purgePackets(lock, connection);
    pendingPacketCounts.erase(id);
    connection.io->reconnectDeadline.cancel();
    connection.io->timeoutDeadline.cancel();
    closeConnectionSocket(connection);
    connection.frameReader.setSpares(nullptr);
    connection.state = Connection::State::DISCONNECTED;
    connection.deliverable = true;
    connection.batchOpen = false;
    connection.heldBackBytes = 0;
    connection.heldBackPackets = 0;
    if (keep) {
        connections[id].reset();
    }
    continueAccepting(lock);
}

std::shared_ptr<Connection> Communicator::takeConnection(Lock& lock, std::uint32_t connectionID)
{
    std::shared_ptr<Connection> connection = getSharedConnection(lock, connectionID);
    if (!connection) {
        return nullptr;
    }
    purgePackets(lock, *connection);
    pendingPacketCounts.erase(static_cast<std::int32_t>(connectionID));
    // The spares are this communicator's, under its lock; the new owner's reads are under another.
    connection->frameReader.setSpares(nullptr);
    connections[connectionID].reset();
    removals.fetch_add(1, std::memory_order_release);
    continueAccepting(lock);
    return connection;
}

void Communicator::removeConnectionByID(Lock& lock, std::int32_t connectionID)
{
    FERUN_ASSERT(connectionID >= -1);
    if (connectionID == -1) {
        cleanup(lock);
        return;
    }
    if (Connection* connection = getConnection(lock, static_cast<std::uint32_t>(connectionID))) {
        removeConnection(lock, *connection);
    }
}

void Communicator::cleanup(Lock& lock)
{
    FERUN_LOG_DEBUG("CLEANUP");
    for (std::size_t slot = 0; slot < connections.size(); ++slot) {
        const std::shared_ptr<Connection> connection = connections[slot];
        if (!connection) {
            continue;
        }
        disconnected(lock, connection);
        connection->io->reconnectDeadline.cancel();
        connection->io->timeoutDeadline.cancel();
        closeConnectionSocket(*connection);
        clearReceived(lock, *connection);
        // disconnected may have let go of the lock for a moment.
        if (slot < connections.size() && connections[slot] == connection) {
            connections[slot].reset();
            removals.fetch_add(1, std::memory_order_release);
        }
    }
    for (const std::shared_ptr<Connection>& connection : connections) {
        if (connection) {
            clearReceived(lock, *connection);
        }
    }
    {
        std::lock_guard<std::mutex> queueLock(queueMutex);
        queuedPackets.clear();
    }
    pendingPacketCounts.clear();
}

void Communicator::disconnect(std::int32_t connectionID)
{
    FERUN_ASSERT(connectionID >= -1);
    dropHanding(connectionID);
    Lock lock(mutex);
    const auto end = [&](const std::shared_ptr<Connection>& connection) {
        purgePackets(lock, *connection);
        connection->autoReconnect = false;
        if (connection->getState() == Connection::State::DISCONNECTED) {
            // Already down (waiting to reconnect, or its event already taken): there is no event
            // to wait for, so it leaves now, and its reconnect wait with it.
            removeConnection(lock, *connection);
            return;
        }
        disconnected(lock, connection);
    };
    if (connectionID == -1) {
        for (std::size_t slot = 0; slot < connections.size(); ++slot) {
            if (const std::shared_ptr<Connection> connection = connections[slot]) {
                end(connection);
            }
        }
        return;
    }
    if (static_cast<std::size_t>(connectionID) < connections.size() && connections[connectionID]) {
        end(connections[connectionID]);
    }
}

void Communicator::disconnectAfterWrites(std::int32_t connectionID)
{
    FERUN_ASSERT(connectionID >= 0);
    const std::shared_ptr<Connection> connection = [&] {
        Lock lock(mutex);
        return getSharedConnection(lock, static_cast<std::uint32_t>(connectionID));
    }();
    if (!connection) {
        return;
    }
    dropHanding(connectionID);
    Lock lock(mutex);
    if (getSharedConnection(lock, static_cast<std::uint32_t>(connectionID)) != connection ||
        connection->getState() != Connection::State::CONNECTED) {
        lock.unlock();
        disconnect(connectionID);
        return;
    }
    clearReceived(lock, *connection);
    connection->heldBackBytes = 0;
    connection->heldBackPackets = 0;
    connection->autoReconnect = false;
    connection->closing = true;
    // What it sends now is dropped as it comes, so its socket is read on.
    if (connection->readingHeld) {
        resumeReading(lock, connection);
    }
    connection->closeDeadline = Clock::now() + tcp.getSettings().writeWaitLimit;
    // The last packets leave now rather than at the end of the frame.
    sendQueued(lock);
}

void Communicator::disconnectClosedWrites(Lock& lock)
{
    const Clock::time_point now = Clock::now();
    for (std::size_t slot = 0; slot < connections.size(); ++slot) {
        const std::shared_ptr<Connection> connection = connections[slot];
        if (!connection || !connection->closing || connection->getState() != Connection::State::CONNECTED) {
            continue;
        }
        const bool written = !connection->writeInFlight && connection->getFrontWriteBuffer().isEmpty();
        if (!written && now < connection->closeDeadline) {
            continue;
        }
        if (!written) {
            FERUN_LOG_DEBUG(connection->toString() + ": the last packets were not taken within " +
                            toSecondsText(tcp.getSettings().writeWaitLimit) + " s.");
        }
        purgePackets(lock, *connection);
        disconnected(lock, connection);
    }
}

void Communicator::purgePackets(Lock& lock, Connection& connection)
{
    clearReceived(lock, connection);
    connection.heldBackBytes = 0;
    connection.heldBackPackets = 0;
    const std::int32_t id = connection.connectionID;
    std::lock_guard<std::mutex> queueLock(queueMutex);
    std::erase_if(queuedPackets, [id](const Queued& queued) { return queued.packet.getReceiverID() == id; });
}

std::size_t Communicator::getReceivedCount(Lock&) const
{
    std::size_t count = 0;
    for (std::size_t index = handingNext; index < handing.size(); ++index) {
        count += handing[index].dropped ? 0 : 1;
    }
    for (const std::shared_ptr<Connection>& connection : connections) {
        if (connection) {
            count += connection->received.size();
        }
    }
    return count;
}

void Communicator::listConnections(Lock&, std::vector<ConnectionSummary>& summaries) const
{
    for (const std::shared_ptr<Connection>& connection : connections) {
        if (!connection || connection->getState() == Connection::State::DISCONNECTED) {
            continue;
        }
        ConnectionSummary& summary = summaries.emplace_back();
        summary.connectionID = connection->connectionID;
        summary.address = connection->getRemoteAddress();
        summary.port = connection->getRemotePort();
        summary.relayed = connection->relayedData;
        summary.ping = connection->ping;
    }
}

void Communicator::resizeConnectionTable(Lock& lock, std::size_t size)
{
    for (std::size_t slot = size; slot < connections.size(); ++slot) {
        if (connections[slot]) {
            removeConnection(lock, *connections[slot]);
        }
    }
    connections.resize(size);
}

// -- Sending ---------------------------------------------------------------------------------

void Communicator::sendQueued(Lock& lock)
{
    disconnectStalledWrites(lock);
    // The two vectors trade places, so that both keep their memory from frame to frame.
    std::vector<Queued>& packets = sendingPackets;
    {
        std::lock_guard<std::mutex> queueLock(queueMutex);
        packets.swap(queuedPackets);
    }
    std::vector<core::PacketBuffer> spent;
    // The receiver of the previous packet: a run of packets for one connection looks it up once.
    // Framing changes no slot of the table.
    std::int32_t lastReceiver = -1;
    Connection* lastConnection = nullptr;
    for (std::size_t index = 0; index < packets.size(); ++index) {
        if (index + prefetchDistance < packets.size()) {
            prefetch(packets[index + prefetchDistance].packet.getData().data());
        }
        Queued& queued = packets[index];
        Packet& packet = queued.packet;
        const std::int32_t receiver = packet.getReceiverID();
        if (!queued.shared && receiver != -1 && packet.getSize() < WriteBuffer::shareThreshold) {
            // The common case, a small packet of its own for one connection, without the detour
            // through a shared form it does not have.
            if (receiver != lastReceiver) {
                lastReceiver = receiver;
                lastConnection = getConnection(lock, static_cast<std::uint32_t>(receiver));
            }
            if (lastConnection) {
                addToWriteBuffer(lock, *lastConnection, packet);
            }
        } else {
            frameQueued(lock, queued);
        }
        // The bytes of a small packet are kept for the frames still to come, while they are at hand.
        core::PacketBuffer& bytes = packet.getData();
        if (bytes.capacity() > 0 && !spareBuffers.keep(bytes) && packets.size() >= offloadedFreeCount) {
            if (spent.empty()) {
                spent.reserve(packets.size() - index);
            }
            spent.push_back(std::move(bytes));
        }
    }
    if (!spent.empty()) {
        freeOnIOThread(std::move(spent));
    }
    packets.clear();
    disconnectOverfullQueues(lock);
    for (std::size_t slot = 0; slot < connections.size(); ++slot) {
        startWrite(lock, slot);
    }
    disconnectClosedWrites(lock);
}

void Communicator::frameQueued(Lock& lock, Queued& queued)
{
    Packet& packet = queued.packet;
    Outgoing outgoing;
    if (queued.shared) {
        std::memcpy(&outgoing.id, queued.shared->data(), 2);
        outgoing.shared = SharedBytes(queued.shared);
    } else {
        outgoing.id = packet.getID();
        if (packet.getSize() >= WriteBuffer::shareThreshold) {
            outgoing.shared = std::make_shared<const core::PacketBuffer>(std::move(packet.getData()));
        } else {
            outgoing.packet = &packet;
        }
    }
    const std::int32_t receiver = packet.getReceiverID();
    if (receiver == -1) {
        for (std::size_t slot = 0; slot < connections.size(); ++slot) {
            if (connections[slot]) {
                addToWriteBuffer(lock, *connections[slot], outgoing);
            }
        }
    } else if (Connection* connection = getConnection(lock, static_cast<std::uint32_t>(receiver))) {
        addToWriteBuffer(lock, *connection, outgoing);
    }
}

void Communicator::addToWriteBuffer(Lock& lock, Connection& connection, const Packet& packet)
{
    // Most packets go straight into the connection's own buffer.
    if (connection.getState() == Connection::State::CONNECTED && !connection.relayedData &&
        packet.getID() != MessageID::ping) {
        connection.getFrontWriteBuffer().append(packet);
        return;
    }
    Outgoing outgoing;
    outgoing.id = packet.getID();
    outgoing.packet = &packet;
    addToWriteBuffer(lock, connection, outgoing);
}

void Communicator::addToWriteBuffer(Lock&, Connection& connection, const Outgoing& outgoing)
{
    if (connection.getState() != Connection::State::CONNECTED) {
        return;
    }
    if (outgoing.id == MessageID::ping) {
        connection.resetPingTimer();
    }
    if (!connection.relayedData) {
        if (outgoing.shared) {
            connection.getFrontWriteBuffer().append(outgoing.shared);
        } else {
            connection.getFrontWriteBuffer().append(*outgoing.packet);
        }
        return;
    }
    Facilitator* facilitator = getFacilitatorIfAny();
    const std::shared_ptr<Connection> link = facilitator ? facilitator->getMasterServerConnection() : nullptr;
    if (!link) {
        FERUN_LOG_WARNING("Sending relay data, but not connected to relay.");
        return;
    }
    if (!hasRelayID(connection.connectionIDOnRelay)) {
        FERUN_LOG_WARNING(getLogPrefix() + " Cannot relay to " + connection.toString() + ": it has no relay id.");
        return;
    }
    const auto append = [&] {
        if (outgoing.shared) {
            link->getFrontWriteBuffer().appendRelayData(outgoing.shared, connection.connectionIDOnRelay);
        } else {
            link->getFrontWriteBuffer().appendRelayData(*outgoing.packet, connection.connectionIDOnRelay);
        }
    };
    // The link belongs to the game client; a server takes the client's lock after its own.
    Client& client = tcp.getClient();
    if (this == &client) {
        append();
    } else {
        Lock clientLock(client.getMutex());
        append();
    }
}

void Communicator::startWrite(Lock& lock, std::size_t slot)
{
    const std::shared_ptr<Connection> connection = slot < connections.size() ? connections[slot] : nullptr;
    // Nothing to write costs nothing: an empty buffer starts no write.
    if (!connection || connection->getState() != Connection::State::CONNECTED || connection->relayedData ||
        connection->writeInFlight || connection->getFrontWriteBuffer().isEmpty()) {
        return;
    }
    connection->writeInFlight = true;
    connection->swapWriteBuffers();
    connection->writtenBytes = 0;
    connection->lastWriteProgress = Clock::now();
    continueWrite(lock, connection);
}

void Communicator::continueWrite(Lock&, const std::shared_ptr<Connection>& connection)
{
    // One piece at a time under the lock, rather than a composed write whose inner steps would
    // run without it while another thread may close the socket.
    connection->getBackWriteBuffer().getSegments(io->segments);
    std::vector<asio::const_buffer> buffers;
    std::uint64_t skip = connection->writtenBytes;
    for (const WriteBuffer::Segment& segment : io->segments) {
        if (skip >= segment.size) {
            skip -= segment.size;
            continue;
        }
        buffers.push_back(asio::buffer(segment.data + skip, segment.size - skip));
        skip = 0;
        if (buffers.size() == maxWritePieces) {
            break;
        }
    }
    const std::uint64_t session = connection->session;
    connection->io->socket.async_write_some(
        buffers, [this, connection, session](const error_code& error, std::size_t byteCount) {
            onWrite(error, byteCount, connection, session);
        });
}

void Communicator::onWrite(const error_code& error, std::size_t byteCount, const std::shared_ptr<Connection>& connection,
                           std::uint64_t session)
{
    Lock lock(mutex);
    if (connection->session != session) {
        // The socket was closed meanwhile, which ended the write.
        return;
    }
    if (error) {
        connection->writeInFlight = false;
        writesFinished.notify_all();
        FERUN_LOG_DEBUG(connection->toString() + ": " + describeError(error));
        disconnected(lock, connection);
        return;
    }
    connection->writtenBytes += byteCount;
    connection->lastWriteProgress = Clock::now();
    if (connection->writtenBytes < connection->getBackWriteBuffer().getSize()) {
        continueWrite(lock, connection);
        return;
    }
    connection->writeInFlight = false;
    // Written: shared packets are let go at once.
    connection->getBackWriteBuffer().clear();
    const bool framesWaiting = !connection->getFrontWriteBuffer().isEmpty();
    if (connection->closing && !framesWaiting) {
        purgePackets(lock, *connection);
        disconnected(lock, connection);
    }
    // A flush waiting meanwhile starts the write of what was framed behind this one.
    if (framesWaiting || !hasWritesInFlight(lock)) {
        writesFinished.notify_all();
    }
}

void Communicator::disconnectStalledWrites(Lock& lock)
{
    const Clock::duration limit = tcp.getSettings().writeStallTimeout;
    const Clock::time_point now = Clock::now();
    for (std::size_t slot = 0; slot < connections.size(); ++slot) {
        const std::shared_ptr<Connection> connection = connections[slot];
        if (connection && connection->writeInFlight && now - connection->lastWriteProgress >= limit) {
            FERUN_LOG_DEBUG(connection->toString() + ": the peer has taken no data for " + toSecondsText(limit) +
                            " s.");
            disconnected(lock, connection);
        }
    }
}

void Communicator::disconnectOverfullQueues(Lock& lock)
{
    const std::uint64_t limit = tcp.getSettings().writeQueueLimit;
    for (std::size_t slot = 0; slot < connections.size(); ++slot) {
        const std::shared_ptr<Connection> connection = connections[slot];
        if (!connection || connection->getState() != Connection::State::CONNECTED) {
            continue;
        }
        std::uint64_t waiting = connection->getFrontWriteBuffer().getSize();
        if (connection->writeInFlight) {
            waiting += connection->getBackWriteBuffer().getSize() - connection->writtenBytes;
        }
        if (waiting > limit) {
            FERUN_LOG_WARNING(getLogPrefix() + " " + connection->toString() + ": " + toString(waiting) +
                              " bytes wait to be written, more than the limit of " + toString(limit) +
                              "; the peer takes too little of what is sent, disconnecting.");
            disconnected(lock, connection);
        }
    }
}

bool Communicator::hasWritesInFlight(Lock&) const
{
    return std::any_of(connections.begin(), connections.end(),
                       [](const std::shared_ptr<Connection>& connection) { return connection && connection->writeInFlight; });
}

void Communicator::flushAndWait(Lock& lock)
{
    sendQueued(lock);
    // Frames that went in behind a write still in flight wait in the front buffer for the next
    // write: each wake starts those of the connections whose write has ended, so that they too
    // have reached the system when the wait ends. Bounded: a peer that has stopped reading must
    // not hold the main thread.
    const Clock::duration limit = tcp.getSettings().writeWaitLimit;
    const auto written = [&] {
        for (std::size_t slot = 0; slot < connections.size(); ++slot) {
            startWrite(lock, slot);
        }
        return !hasWritesInFlight(lock);
    };
    if (!writesFinished.wait_for(lock, limit, written)) {
        FERUN_LOG_WARNING(getLogPrefix() + " Writes still in flight after " + toSecondsText(limit) +
                          " s; going on without waiting for them.");
    }
}

void Communicator::flushAndWait()
{
    Lock lock(mutex);
    flushAndWait(lock);
}

// -- Listening -------------------------------------------------------------------------------

void Communicator::listen(Lock& lock, const std::string& address, std::uint16_t port, std::uint32_t clientLimit)
{
    listenAddress = address;
    listenPort = port;
    std::uint32_t slots = clientLimit;
    if (slots > limits::maxConnectionSlots) {
        FERUN_LOG_WARNING("Client limit " + toString(clientLimit) + " reduced to " +
                          toString(limits::maxConnectionSlots) + ".");
        slots = limits::maxConnectionSlots;
    }
    resizeConnectionTable(lock, slots);
    try {
        asio::ip::tcp::acceptor& acceptor = io->acceptor;
        acceptor.open(asio::ip::tcp::v4());
        acceptor.set_option(asio::socket_base::keep_alive(false));
        acceptor.set_option(asio::ip::tcp::no_delay(true));
        acceptor.set_option(asio::socket_base::reuse_address(true));
        const asio::ip::tcp::resolver::results_type results =
            io->resolver.resolve(asio::ip::tcp::v4(), address, toText(port), getResolverFlags(address));
        if (results.empty()) {
            throw boost::system::system_error(asio::error::host_not_found, "resolve");
        }
        acceptor.bind(results.begin()->endpoint());
        io->boundEndpoint = acceptor.local_endpoint();
        if (!connections.empty()) {
            acceptor.listen(asio::socket_base::max_listen_connections);
            io->listening = true;
            startAccept(lock);
        }
        if (PortMapper* mapper = tcp.getPortMapper(); mapper && mapsListeningPort()) {
            mapper->addPortMapping(io->boundEndpoint.port());
        }
        core::logger.log("Listening on " + address + ":" + toText(io->boundEndpoint.port()) + " for up to " +
                         toString(slots) + " clients.");
    } catch (const boost::system::system_error& error) {
        FERUN_LOG_WARNING(error.what());
        // Half a listening socket is of no use and would make the next listen fail.
        error_code ignored;
        io->acceptConnection.reset();
        io->acceptor.close(ignored);
    }
}

void Communicator::listenLocked(const std::string& address, std::uint16_t port, std::uint32_t clientLimit)
{
    Lock lock(mutex);
    listen(lock, address, port, clientLimit);
}

void Communicator::stopListening(Lock&)
{
    io->acceptConnection.reset();
    ++io->acceptGeneration;
    io->listening = false;
    if (io->waitingConnection) {
        io->waitingConnection->closeSocket();
        io->waitingConnection.reset();
    }
    if (!io->acceptor.is_open()) {
        return;
    }
    const std::uint16_t port = io->boundEndpoint.port();
    error_code error;
    io->acceptor.close(error);
    if (error) {
        FERUN_LOG_WARNING(boost::system::system_error(error, "close").what());
    }
    if (PortMapper* mapper = tcp.getPortMapper(); mapper && mapsListeningPort()) {
        mapper->deletePortMapping(port);
    }
}

bool Communicator::isAcceptorOpen(Lock&) const { return io->acceptor.is_open(); }

std::uint16_t Communicator::getListeningPort(Lock&) const
{
    return io->acceptor.is_open() ? io->boundEndpoint.port() : 0;
}

void Communicator::startAccept(Lock&)
{
    std::shared_ptr<Connection> connection = std::make_shared<Connection>(tcp.getIOContext());
    io->acceptConnection = connection;
    const std::uint64_t generation = ++io->acceptGeneration;
    io->acceptor.async_accept(connection->getIO().socket,
                              [this, connection, generation](const error_code& error) { onAccept(error, generation); });
}

void Communicator::onAccept(const error_code& error, std::uint64_t generation)
{
    Lock lock(mutex);
    if (!io->acceptConnection || generation != io->acceptGeneration) {
        return;
    }
    if (error) {
        io->acceptConnection->closeSocket();
        startAccept(lock);
        return;
    }
    std::shared_ptr<Connection> accepted = std::move(io->acceptConnection);
    io->acceptConnection.reset();
    error_code ignored;
    accepted->getIO().socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    if (findFreeSlot(lock) != -1) {
        addConnection(lock, accepted);
    } else if (!makeRoomFor(lock, accepted)) {
        // Another path (a relayed peer) took the last slot while the accept was under way, and
        // every peer in the table has been admitted.
        FERUN_LOG_WARNING(getLogPrefix() + " No free connection ID: refusing " + accepted->toString() + ".");
        accepted->closeSocket();
    }
    continueAccepting(lock);
}

void Communicator::setMakesRoomForNewPeers(bool value)
{
    Lock lock(mutex);
    makesRoomForNewPeers = value;
    continueAccepting(lock);
}

void Communicator::admitPeer(std::int32_t connectionID)
{
    Lock lock(mutex);
    Connection* connection = connectionID >= 0 ? getConnection(lock, static_cast<std::uint32_t>(connectionID)) : nullptr;
    if (connection == nullptr || connection->admitted) {
        return;
    }
    connection->admitted = true;
    // With the table full and nobody left to give way, newcomers are refused at the port again.
    if (io->acceptConnection && findFreeSlot(lock) == -1 && !hasEvictablePeer(lock)) {
        io->acceptConnection.reset();
        ++io->acceptGeneration;
        refuseFurtherPeers(lock);
    }
}

bool Communicator::hasEvictablePeer(Lock&) const
{
    return std::any_of(connections.begin(), connections.end(), [](const std::shared_ptr<Connection>& connection) {
        return connection && connection->getState() == Connection::State::CONNECTED && !connection->admitted &&
               !connection->closing && !connection->masterServerLink;
    });
}

bool Communicator::makeRoomFor(Lock& lock, const std::shared_ptr<Connection>& newcomer)
{
    if (!makesRoomForNewPeers || io->waitingConnection) {
        return false;
    }
    // The peer that has waited longest without being taken in: one that holds its slot by never
    // finishing its hand-shake is the first to go, and a newcomer always gets in.
    std::shared_ptr<Connection> oldest;
    for (const std::shared_ptr<Connection>& connection : connections) {
        if (connection && connection->getState() == Connection::State::CONNECTED && !connection->admitted &&
            !connection->closing && !connection->masterServerLink &&
            (!oldest || connection->connectedAt < oldest->connectedAt)) {
            oldest = connection;
        }
    }
    if (!oldest) {
        return false;
    }
    core::logger.log(getLogPrefix() + " Every slot is taken: " + oldest->toString() +
                     " has not been admitted and gives its slot to a new peer (" + newcomer->getRemoteAddress() + ":" +
                     toText(newcomer->getRemotePort()) + ").");
    purgePackets(lock, *oldest);
    oldest->autoReconnect = false;
    disconnected(lock, oldest);
    // It takes the slot once the game has heard that the other peer is gone.
    io->waitingConnection = newcomer;
    return true;
}

void Communicator::continueAccepting(Lock& lock)
{
    if (io->waitingConnection && placesWaitingPeer && findFreeSlot(lock) != -1) {
        const std::shared_ptr<Connection> newcomer = std::move(io->waitingConnection);
        io->waitingConnection.reset();
        addConnection(lock, newcomer);
    }
    if (!io->acceptor.is_open() || io->acceptConnection || io->waitingConnection) {
        return;
    }
    if (findFreeSlot(lock) != -1 || (makesRoomForNewPeers && hasEvictablePeer(lock))) {
        if (io->listening) {
            startAccept(lock);
        } else {
            resumeAccepting(lock);
        }
    } else if (io->listening) {
        refuseFurtherPeers(lock);
    }
}

void Communicator::refuseFurtherPeers(Lock&)
{
    io->listening = false;
    // The table is full: keep the port bound but stop listening, so that new peers are refused by
    // the system until a slot frees up.
    try {
        asio::ip::tcp::acceptor& acceptor = io->acceptor;
        acceptor.close();
        acceptor.open(asio::ip::tcp::v4());
        acceptor.set_option(asio::socket_base::keep_alive(false));
        acceptor.set_option(asio::ip::tcp::no_delay(true));
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(io->boundEndpoint);
    } catch (const boost::system::system_error& error) {
        FERUN_LOG_WARNING(error.what());
    }
}

void Communicator::resumeAccepting(Lock& lock)
{
    try {
        io->acceptor.listen(asio::socket_base::max_listen_connections);
        io->listening = true;
        startAccept(lock);
    } catch (const boost::system::system_error& error) {
        FERUN_LOG_WARNING(error.what());
    }
}

// -- Connecting ------------------------------------------------------------------------------

void Communicator::connect(Lock& lock, const ConnectParameters& parameters)
{
    if (Facilitator* facilitator = getFacilitatorIfAny()) {
        facilitator->cancel(static_cast<std::uint32_t>(parameters.connectionID), *this);
    }
    FERUN_ASSERT(parameters.connectionID >= 0);
    FERUN_ASSERT(static_cast<std::uint32_t>(parameters.connectionID) < limits::maxConnectionSlots);
    const std::size_t slot = static_cast<std::size_t>(parameters.connectionID);
    if (slot < connections.size() && connections[slot]) {
        removeConnection(lock, *connections[slot]);
    }
    if (slot >= connections.size()) {
        connections.resize(slot + 1);
    }
    const std::shared_ptr<Connection> connection = std::make_shared<Connection>(tcp.getIOContext());
    connection->autoReconnect = parameters.autoReconnect;
    connection->connectionID = parameters.connectionID;
    connection->connectionIDOnRelay = parameters.connectionIDOnRelay;
    connection->remoteHost = parameters.host;
    connection->remotePort = parameters.port;
    connection->reuseAddress = parameters.reuseAddress;
    connection->reservesLocalPort = parameters.reserveLocalPort && parameters.localPort == 0;
    connections[slot] = connection;
    if (parameters.preferRelay && hasRelayID(connection->connectionIDOnRelay)) {
        Facilitator* facilitator = getFacilitatorIfAny();
        if (const std::shared_ptr<Connection> link = facilitator ? facilitator->getMasterServerConnection() : nullptr) {
            // The connection comes up when the master server reports the session established,
            // and fails like a connect when it refuses.
            FERUN_LOG_DEBUG("RELAY_SESSION_START");
            core::Packet body;
            body.encode(connection->connectionIDOnRelay);
            enqueue(lock, Packet(MessageID::relaySessionStart, std::move(body), link->getConnectionID(), -1));
            connection->state = Connection::State::CONNECTING;
            connection->relayRequested = true;
            return;
        }
    }
    connection->openSocket();
    if (!parameters.localHost.empty() && parameters.localPort != 0) {
        connection->bind(parameters.localHost, parameters.localPort);
    }
    beginConnect(lock, connection);
}

void Communicator::connectLocked(const ConnectParameters& parameters)
{
    Lock lock(mutex);
    connect(lock, parameters);
}

void Communicator::beginConnect(Lock& lock, const std::shared_ptr<Connection>& connection)
{
    core::logger.log(getLogPrefix() + " Connecting to " + connection->toString() + " ...");
    connection->state = Connection::State::CONNECTING;
    ++connection->connectAttempts;
    const std::uint64_t session = connection->session;
    const std::uint16_t port = connection->getRemotePort();
    const auto resolved = [this, connection, session, port](std::vector<std::string> addresses) {
        ConnectAttempt attempt;
        attempt.session = session;
        auto endpoints = std::make_shared<std::vector<asio::ip::tcp::endpoint>>();
        for (const std::string& address : addresses) {
            error_code invalid;
            const asio::ip::address parsed = asio::ip::make_address(address, invalid);
            if (!invalid) {
                endpoints->emplace_back(parsed, port);
            }
        }
        attempt.endpoints = std::move(endpoints);
        onResolve(attempt, connection);
    };
    resolve(lock, connection->getRemoteAddress(), resolved);
}

void Communicator::resolve(Lock&, const std::string& host, ResolveHandler done)
{
    io->resolver.async_resolve(asio::ip::tcp::v4(), host, "0", getResolverFlags(host),
                               [done = std::move(done)](const error_code& error,
                                                        const asio::ip::tcp::resolver::results_type& results) {
                                   std::vector<std::string> addresses;
                                   if (!error) {
                                       for (const auto& entry : results) {
                                           addresses.push_back(entry.endpoint().address().to_string());
                                       }
                                   }
                                   done(std::move(addresses));
                               });
}

void Communicator::onResolve(const ConnectAttempt& attempt, const std::shared_ptr<Connection>& connection)
{
    Lock lock(mutex);
    if (connection->session != attempt.session || connection->getState() != Connection::State::CONNECTING) {
        return;
    }
    if (!attempt.endpoints || attempt.endpoints->empty()) {
        disconnected(lock, connection);
        return;
    }
    startConnectTo(lock, connection, attempt);
    // One deadline for all the addresses of this resolve.
    armTimeout(connection, true);
}

void Communicator::startConnectTo(Lock&, const std::shared_ptr<Connection>& connection, const ConnectAttempt& attempt)
{
    const asio::ip::tcp::endpoint endpoint = (*attempt.endpoints)[attempt.next];
    ConnectAttempt next = attempt;
    ++next.next;
    connection->io->socket.async_connect(
        endpoint, [this, connection, next](const error_code& error) { onConnect(error, next, connection); });
}

void Communicator::onConnect(const error_code& error, const ConnectAttempt& attempt,
                             const std::shared_ptr<Connection>& connection)
{
    Lock lock(mutex);
    FERUN_ASSERT(this != &getTCP().getFacilitator());
    if (connection->session != attempt.session || connection->getState() != Connection::State::CONNECTING) {
        return;
    }
    if (!error) {
        connected(lock, connection);
        return;
    }
    if (!tryNextEndpoint(lock, connection, attempt)) {
        connectFailed(lock, connection);
    }
}

bool Communicator::tryNextEndpoint(Lock& lock, const std::shared_ptr<Connection>& connection,
                                   const ConnectAttempt& attempt)
{
    if (attempt.next >= attempt.endpoints->size()) {
        return false;
    }
    closeConnectionSocket(*connection);
    connection->openSocket();
    ConnectAttempt next = attempt;
    next.session = connection->session;
    startConnectTo(lock, connection, next);
    return true;
}

void Communicator::connectFailed(Lock& lock, const std::shared_ptr<Connection>& connection)
{
    // Only the game client joins other machines' games.
    if (this == &tcp.getClient() && hasRelayID(connection->connectionIDOnRelay)) {
        if (Facilitator* facilitator = getFacilitatorIfAny()) {
            closeConnectionSocket(*connection);
            if (facilitator->connect(lock, connection)) {
                return;
            }
        }
    }
    disconnected(lock, connection);
}

void Communicator::connected(Lock& lock, const std::shared_ptr<Connection>& connection)
{
    connection->state = Connection::State::CONNECTED;
    connection->connectAttempts = 0;
    connection->relayRequested = false;
    connection->closing = false;
    connection->batchOpen = false;
    connection->heldBackBytes = 0;
    connection->heldBackPackets = 0;
    connection->readingHeld = false;
    connection->pingOutstanding = false;
    connection->connectedAt = Clock::now();
    core::logger.log(getLogPrefix() + " Connected to " + connection->toString() + ".");
    appendReceived(lock, *connection, Packet(MessageID::connected, core::Packet(), -1, connection->connectionID));
    if (connection->relayedData) {
        // Relayed traffic has no socket of its own; its silence time-out starts with its first packet.
        return;
    }
    connection->io->reconnectDeadline.cancel();
    armTimeout(connection, false);
    connection->frameReader.setLengthLimit(readBufferSizeLimit);
    connection->frameReader.setSpares(&spareBuffers);
    onRead(lock, error_code(), 0, connection);
}

void Communicator::disconnected(Lock& lock, const std::shared_ptr<Connection>& connection)
{
    if (connection->getState() == Connection::State::DISCONNECTED) {
        return;
    }
    core::logger.log(getLogPrefix() + " Disconnected from " + connection->toString() + ".");
    const std::size_t waiting = connection->received.size();
    appendReceived(lock, *connection, Packet(MessageID::disconnected, core::Packet(), -1, connection->connectionID));
    pendingPacketCounts[connection->connectionID] = static_cast<std::int32_t>(waiting + 1);
    connection->io->timeoutDeadline.cancel();
    connection->io->reconnectDeadline.cancel();
    closeConnectionSocket(*connection);
    connection->state = Connection::State::DISCONNECTED;
    connection->deliverable = true;
    connection->heldBackBytes = 0;
    connection->heldBackPackets = 0;
    connection->readingHeld = false;
    Facilitator* facilitator = getFacilitatorIfAny();
    if (connection->masterServerLink) {
        // Every relayed peer travels over the link and goes with it. The server's lock comes
        // before the client's, so the client lets go of its own first.
        FERUN_ASSERT(this == &getTCP().getClient());
        disconnectRelayedConnections(lock);
        lock.unlock();
        {
            Server& server = tcp.getServer();
            Lock serverLock(server.getMutex());
            server.disconnectRelayedConnections(serverLock);
        }
        lock.lock();
        if (facilitator) {
            facilitator->setMasterServerConnection(nullptr);
        }
    } else if (connection->relayedData) {
        const std::shared_ptr<Connection> link = facilitator ? facilitator->getMasterServerConnection() : nullptr;
        if (link && hasRelayID(connection->connectionIDOnRelay)) {
            FERUN_LOG_DEBUG("RELAY_SESSION_END");
            core::Packet body;
            body.encode(connection->connectionIDOnRelay);
            Packet end(MessageID::relaySessionEnd, std::move(body), link->getConnectionID(), -1);
            Client& client = tcp.getClient();
            if (this == &client) {
                enqueue(lock, std::move(end));
            } else {
                client.enqueue(std::move(end));
            }
        }
    }
    if (connection->autoReconnect) {
        armReconnect(connection, connection->connectAttempts * tcp.getSettings().reconnectStep);
    }
    if (facilitator) {
        facilitator->cancel(static_cast<std::uint32_t>(connection->connectionID), *this);
    }
}

void Communicator::disconnectRelayedConnections(Lock& lock)
{
    for (std::size_t slot = 0; slot < connections.size(); ++slot) {
        const std::shared_ptr<Connection> connection = connections[slot];
        if (connection && connection->relayedData) {
            disconnected(lock, connection);
        }
    }
}

// -- Deadlines -------------------------------------------------------------------------------

void Communicator::armTimeout(const std::shared_ptr<Connection>& connection, bool connecting)
{
    const TCPSettings& settings = tcp.getSettings();
    connection->lastReceipt = Clock::now();
    connection->io->timeoutDeadline.arm(connecting ? settings.connectTimeout : settings.silenceTimeout,
                                        [this, connection](const error_code& error, std::uint64_t generation) {
                                            onTimeoutDeadline(error, connection, generation);
                                        });
}

void Communicator::restartTimeout(const std::shared_ptr<Connection>& connection) { armTimeout(connection, false); }

void Communicator::onTimeoutDeadline(const error_code& error, const std::shared_ptr<Connection>& connection,
                                     std::uint64_t generation)
{
    if (error) {
        return;
    }
    Lock lock(mutex);
    if (!connection->io->timeoutDeadline.fire(generation)) {
        return;
    }
    if (connection->getState() == Connection::State::CONNECTED) {
        // Packets move the silence time-out on only by noting their time; the deadline catches up
        // here, which spares a timer operation per packet.
        // A connection whose reading waits for the main thread is not silent: its bytes wait.
        const Clock::time_point heard = connection->readingHeld ? Clock::now() : connection->lastReceipt;
        const Clock::time_point expiry = Deadline::addClamped(heard, tcp.getSettings().silenceTimeout);
        if (Clock::now() < expiry) {
            connection->io->timeoutDeadline.armAt(expiry, [this, connection](const error_code& error,
                                                                             std::uint64_t generation) {
                onTimeoutDeadline(error, connection, generation);
            });
            return;
        }
    }
    FERUN_LOG_DEBUG("TIMEOUT: " + toString(connection->connectionID));
    if (connection->getState() == Connection::State::CONNECTED) {
        disconnected(lock, connection);
    } else if (connection->getState() == Connection::State::CONNECTING) {
        // The deadline covers every address of the resolve: the attempt ends here.
        connectFailed(lock, connection);
    }
}

void Communicator::armReconnect(const std::shared_ptr<Connection>& connection, Clock::duration wait)
{
    connection->io->reconnectDeadline.arm(wait, [this, connection](const error_code& error, std::uint64_t generation) {
        onReconnectDeadline(error, connection, generation);
    });
}

void Communicator::onReconnectDeadline(const error_code& error, const std::shared_ptr<Connection>& connection,
                                       std::uint64_t generation)
{
    if (error) {
        return;
    }
    Lock lock(mutex);
    if (!connection->io->reconnectDeadline.fire(generation)) {
        return;
    }
    FERUN_LOG_DEBUG("RECONNECT: " + toString(connection->connectionID));
    closeConnectionSocket(*connection);
    connection->openSocket();
    beginConnect(lock, connection);
}

// -- Reading ---------------------------------------------------------------------------------

void Communicator::handleRead(const error_code& error, std::size_t byteCount,
                              const std::shared_ptr<Connection>& connection, std::uint64_t session)
{
    Lock lock(mutex);
    if (connection->session != session) {
        return;
    }
    onRead(lock, error, byteCount, connection);
}

void Communicator::onRead(Lock& lock, const error_code& error, std::size_t byteCount,
                          const std::shared_ptr<Connection>& connection)
{
    if (error) {
        if (connection->getState() != Connection::State::DISCONNECTED) {
            FERUN_LOG_DEBUG(connection->toString() + ": " + describeError(error));
            disconnected(lock, connection);
        }
        return;
    }
    if (connection->getState() != Connection::State::CONNECTED) {
        return;
    }
    if (byteCount > 0) {
        // Only a whole packet keeps the connection alive: a peer that sends a byte now and then of
        // a frame it never finishes is silent all the same. The frames of one read arrived at the
        // same moment, so the clock is read once for them, at the first.
        connection->receiptNoted = false;
        const auto deliver = [&](core::PacketBuffer&& bytes) { return onFrame(lock, connection, std::move(bytes)); };
        FrameReader& reader = connection->frameReader;
        const FrameReader::Status status = connection->directRead
                                               ? reader.commitDirectRead(byteCount, deliver)
                                               : reader.consume(connection->readChunk.data(), byteCount, deliver);
        connection->receiptNoted = false;
        switch (status) {
        case FrameReader::Status::tooLong:
            FERUN_LOG_WARNING("Packet of size " + toString(reader.getLength()) + " B for connection " +
                              toString(connection->connectionID) + " exceeded readBufferSizeLimit of " +
                              toString(reader.getLengthLimit()) + " B.");
            disconnected(lock, connection);
            return;
        case FrameReader::Status::outOfMemory:
            failedAllocating(lock, connection);
            return;
        case FrameReader::Status::stopped:
            return;
        case FrameReader::Status::reading:
            break;
        }
    }
    if (connection->getState() != Connection::State::CONNECTED) {
        return;
    }
    startRead(lock, connection);
}

void Communicator::startRead(Lock& lock, const std::shared_ptr<Connection>& connection)
{
    const std::uint64_t session = connection->session;
    const auto handler = [this, connection, session](const error_code& error, std::size_t byteCount) {
        handleRead(error, byteCount, connection, session);
    };
    FrameReader& reader = connection->frameReader;
    if (reader.wantsDirectRead()) {
        // A large frame's bytes become one packet: it waits only while the peer's packets fill
        // the bound already.
        if (receiveLimit != 0 && connection->receivedBytes >= receiveLimit) {
            connection->readingHeld = true;
            return;
        }
        const auto [data, size] = reader.prepareDirectRead();
        if (!data) {
            failedAllocating(lock, connection);
            return;
        }
        connection->directRead = true;
        connection->io->socket.async_read_some(asio::buffer(data, size), handler);
        return;
    }
    connection->directRead = false;
    if (connection->readChunk.empty()) {
        connection->readChunk.resize(FrameReader::chunkSize);
    }
    std::size_t size = connection->readChunk.size();
    if (readsWholeFramesOnly) {
        size = std::min(size, reader.getBytesToFrameEnd());
    }
    const std::size_t allowance = getReadAllowance(*connection);
    if (allowance < std::min(size, minReadAllowance)) {
        // The peer sends faster than the main thread takes its packets: its bytes wait in the
        // system's buffers, and then at the peer, until half of what it has here is taken.
        connection->readingHeld = true;
        return;
    }
    size = std::min(size, allowance);
    connection->io->socket.async_read_some(asio::buffer(connection->readChunk.data(), size), handler);
}

std::size_t Communicator::getReadAllowance(const Connection& connection) const
{
    if (receiveLimit == 0) {
        return FrameReader::chunkSize;
    }
    if (connection.receivedBytes >= receiveLimit) {
        return 0;
    }
    const std::uint64_t allowance = (receiveLimit - connection.receivedBytes) / maxChargePerWireByte;
    return static_cast<std::size_t>(std::min<std::uint64_t>(allowance, FrameReader::chunkSize));
}

void Communicator::resumeReading(Lock& lock, const std::shared_ptr<Connection>& connection)
{
    connection->readingHeld = false;
    if (connection->getState() == Connection::State::CONNECTED && !connection->relayedData &&
        connection->io->socket.is_open()) {
        startRead(lock, connection);
    }
}

void Communicator::failedAllocating(Lock& lock, const std::shared_ptr<Connection>& connection)
{
    const FrameReader& reader = connection->frameReader;
    FERUN_LOG_WARNING("Failed allocating read buffer of size " + toString(reader.getLength()) + " B for connection " +
                      toString(connection->connectionID) + ": " + reader.getFailure());
    disconnected(lock, connection);
}

bool Communicator::onFrame(Lock& lock, const std::shared_ptr<Connection>& connection, core::PacketBuffer&& bytes)
{
    if (connection->getState() != Connection::State::CONNECTED) {
        return false;
    }
    Packet packet(std::move(bytes), -1, connection->connectionID);
    // Connected and Disconnected are this communicator's own events: from a peer, one would
    // have the game free a seat whose connection is still open, or take one that never came.
    if (packet.getID() == MessageID::connected || packet.getID() == MessageID::disconnected) {
        return true;
    }
    onPacketReceived(lock, packet, connection);
    if (connection->getState() != Connection::State::CONNECTED) {
        return false;
    }
    // The game has ended this connection and waits only for its last writes.
    if (connection->closing) {
        return true;
    }
    appendReceived(lock, *connection, std::move(packet));
    return true;
}

void Communicator::onPacketReceived(Lock& lock, const Packet& packet, const std::shared_ptr<Connection>& connection)
{
    if (connection->io->timeoutDeadline.isArmed()) {
        if (!connection->receiptNoted) {
            connection->lastReceipt = receiptTime();
            connection->receiptNoted = true;
        }
    } else {
        armTimeout(connection, false);
    }
    switch (packet.getID()) {
    case MessageID::batchBegin:
        connection->deliverable = false;
        break;
    case MessageID::batchEnd:
        connection->deliverable = true;
        connection->heldBackBytes = 0;
        connection->heldBackPackets = 0;
        break;
    default:
        break;
    }
    if (connection->deliverable) {
        return;
    }
    // Nothing of ours sends batches; one that grows beyond a frame's limit is held back memory a
    // peer could make us keep for ever.
    connection->heldBackBytes += packet.getSize();
    ++connection->heldBackPackets;
    if (peerStepShare != 0 && connection->heldBackPackets > peerStepShare + 1) {
        // A batch is handed over in one step: one longer than a step's share would be a flood
        // the share cannot hold.
        FERUN_LOG_WARNING("Held-back batch of more than " + toString(peerStepShare) + " packets for connection " +
                          toString(connection->connectionID) + ".");
        purgePackets(lock, *connection);
        disconnected(lock, connection);
        return;
    }
    if (connection->heldBackBytes > readBufferSizeLimit) {
        FERUN_LOG_WARNING("Held-back batch of " + toString(connection->heldBackBytes) + " B for connection " +
                          toString(connection->connectionID) + " exceeded readBufferSizeLimit of " +
                          toString(readBufferSizeLimit) + " B.");
        // The batch will never be whole: none of it is handed over.
        purgePackets(lock, *connection);
        disconnected(lock, connection);
    }
}

} // namespace ferun::network::tcp
