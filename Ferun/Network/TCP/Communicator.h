#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/Network/CommunicatorListener.h"
#include "Ferun/Network/Packet.h"
#include "Ferun/Network/TCP/FrameReader.h"
#include "Ferun/Network/TCP/WriteBuffer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace boost::system {
class error_code;
}

namespace ferun::network::tcp {

class Connection;
class Facilitator;
class TCP;
struct ConnectAttempt;
struct ConnectParameters;
struct ConnectionSummary;

// The engine's TCP endpoint: a table of connection slots (a connection's id is its index), the
// packets received from them waiting for the main thread, and the packets queued for them
// waiting for the send step.
//
// Two kinds of thread meet here. The TCP layer's two I/O threads run every socket and timer
// completion: they cut incoming bytes into packets and append them to the received lists. The
// main thread takes received packets once per frame (dispatchReceived, within the frame's time
// budget) and hands each to process; what the game sends during the frame is framed into the
// connections' write buffers by the send step (sendQueued) and written by the I/O threads.
// One mutex guards the table, the received packets and every field of every connection; the
// outgoing queue has a small lock of its own, taken last, so that the game's sends do not wait
// for an I/O thread's read. process runs without either.
//
// Lock order. The game server, the game client and the facilitator each have a mutex; a thread
// that holds more than one took them in the order server, then client, then facilitator, and
// never otherwise. The server's relayed traffic goes into the client's master-server link with
// the server's mutex held; any communicator may ask the facilitator something while holding its
// own mutex. The other direction never nests: when the client's master-server link goes down,
// the client lets go of its own mutex before it takes the server's to end the server's relayed
// connections, and the facilitator hands a punched connection over, or asks the client for a
// relay session, only after it has let go of its own.
//
// Operations whose first argument is a Lock run with the caller holding the mutex; a few may
// release and retake it (disconnected on the master-server link), so a caller must not rely on
// the table being unchanged across them.
class Communicator : public core::Listenable<CommunicatorListener> {
public:
    using Lock = std::unique_lock<std::mutex>;

    // readBufferSizeLimit: the longest frame accepted from a peer (see Limits.h).
    Communicator(TCP& tcp, std::uint32_t readBufferSizeLimit);
    Communicator(const Communicator&) = delete;
    Communicator& operator=(const Communicator&) = delete;
    virtual ~Communicator();

    // The class word of log lines: "Communicator", "Client", "Server", "Facilitator".
    virtual std::string getName() const;
    // "[" + getName() + "]".
    std::string getLogPrefix() const;
    // Stops listening and closes every connection, without reporting them to the game. The
    // communicator can listen or connect again afterwards.
    virtual void stop();
    TCP& getTCP() const { return tcp; }

    std::mutex& getMutex() { return mutex; }
    Lock lock() { return Lock(mutex); }

    // -- Queues --

    // Queues a packet of the id and body for a connection (-1 for every connection). A packet for
    // an empty or unknown slot is dropped by the send step.
    void send(std::uint16_t id, core::Packet body, std::int32_t connectionID);
    // The whole bytes of one packet (its id, then its body), made once and queued for any number
    // of connections: what goes to several peers is held once, however many they are, and the
    // send step frames it for each without copying it again (small ones are copied into the
    // write buffers as any packet is).
    using SharedPacket = std::shared_ptr<const core::PacketBuffer>;
    // Takes over the packet's bytes; null for a packet without an id.
    static SharedPacket share(Packet&& packet);
    void send(const SharedPacket& packet, std::int32_t connectionID);
    void enqueue(Packet packet);
    void enqueue(Lock& lock, Packet packet);

    // The next received packet that may be handed to the main thread, from one connection or from
    // any (-1), in arrival order; an empty packet when there is none or the frame's budget is
    // spent. While a connection's batch is being handed over, only its packets come, whatever
    // the budget.
    Packet getPacket(std::int32_t connectionID);
    // The receive step: hands packets to process until none is left, the budget is spent or a
    // packet without an id (or with id 0) comes, which is dropped and ends the step. While
    // dispatching is off it hands over nothing: received packets stay queued.
    void dispatchReceived();
    // On by default. A game switches it off while it cannot take messages yet (its scene is
    // being built) and on again afterwards.
    void setDispatching(Lock& lock, bool value);
    bool isDispatching(Lock& lock) const;
    // The send step: frames every queued packet into its connections' write buffers and starts
    // the writes. Connections whose write has not moved for the stall time-out, or with more
    // bytes waiting than the layer's write queue limit, are ended, and so are those the game
    // ended after their writes once these are done or their time is up.
    void sendQueued(Lock& lock);
    // The send step, then a wait (at most the layer's write-wait limit) until every frame in the
    // write buffers has reached the system, those framed behind a write that was still in flight
    // included: what was queued before the call has left when it returns. Main thread only.
    void flushAndWait(Lock& lock);
    void flushAndWait();
    bool hasWritesInFlight(Lock& lock) const;
    // Logs "<prefix> <text> (<size> B) from connection <id> (<address>:<port>)." for a packet
    // whose sender is in the table.
    void logPacket(const Packet& packet, const std::string& text);

    // -- Connection table --

    // The connection in a slot; null for an empty slot or an id beyond the table.
    Connection* getConnection(Lock& lock, std::uint32_t connectionID) const;
    std::shared_ptr<Connection> getSharedConnection(Lock& lock, std::uint32_t connectionID) const;
    std::size_t getConnectionSlotCount(Lock& lock) const;
    // Puts a connection into its slot (growing the table), or for id -1 into the first empty
    // slot; throws "No free connection ID." when there is none. The connection is then connected.
    void addConnection(Lock& lock, std::shared_ptr<Connection> connection);
    void addConnectionLocked(std::shared_ptr<Connection> connection);
    bool hasFreeSlot(Lock& lock) const { return findFreeSlot(lock) != -1; }
    // Takes a connection out of the table for good, with its packets; the game is not told.
    void removeConnection(Lock& lock, Connection& connection);
    // -1 cleans up everything; an occupied slot is removed; anything else does nothing.
    void removeConnectionByID(Lock& lock, std::int32_t connectionID);
    // Closes and removes every connection and empties both queues.
    void cleanup(Lock& lock);
    // Ends a connection (-1: every connection) at the game's request: its traffic is dropped in
    // both directions and the game gets one Disconnected event, after which the slot empties.
    // Main thread.
    void disconnect(std::int32_t connectionID);
    // Ends a connection at the game's request once what is queued for it has been written (a
    // refusal, a kick), but no later than the layer's write-wait limit from now: a peer that has
    // stopped reading holds neither the frame nor its slot. Nothing it sends from now on is
    // handed over; the game gets one Disconnected event. Main thread.
    void disconnectAfterWrites(std::int32_t connectionID);
    // A connection of this communicator is lost (any thread): as when its socket fails.
    void endConnection(Lock& lock, const std::shared_ptr<Connection>& connection) { disconnected(lock, connection); }
    void purgePackets(Lock& lock, Connection& connection);
    // Packets received and not yet handed to process, over all connections (main thread).
    std::size_t getReceivedCount(Lock& lock) const;
    // Appends a summary of every connection that is not closed, in slot order.
    void listConnections(Lock& lock, std::vector<ConnectionSummary>& summaries) const;

    // -- Sockets --

    // Listens on the address and port for up to clientLimit connections (the table is sized to
    // it). Port 0 lets the system choose; getListeningPort tells which. Failures are logged.
    void listen(Lock& lock, const std::string& address, std::uint16_t port, std::uint32_t clientLimit);
    void listenLocked(const std::string& address, std::uint16_t port, std::uint32_t clientLimit);
    void stopListening(Lock& lock);
    // The listening socket is open (also while the table is full and new peers are refused).
    bool isAcceptorOpen(Lock& lock) const;
    // The port the listening socket is bound to; 0 when not listening.
    std::uint16_t getListeningPort(Lock& lock) const;
    // Makes a connection in the requested slot and starts it (directly, or through the master
    // server's relay when asked for and possible).
    void connect(Lock& lock, const ConnectParameters& parameters);
    void connectLocked(const ConnectParameters& parameters);
    // Resolves and connects an existing connection: every address of the host is tried in turn
    // until one takes the connection, all within one connect deadline.
    void beginConnect(Lock& lock, const std::shared_ptr<Connection>& connection);
    // Arms the connection's silence time-out anew (the caller holds the lock).
    void restartTimeout(const std::shared_ptr<Connection>& connection);
    // Frames one packet for one connection.
    void addToWriteBuffer(Lock& lock, Connection& connection, const Packet& packet);

    // -- Transport packets --

    // Handles the engine's ids: Connected and Disconnected events go to the listeners, pings are
    // answered, ping replies measured, and the master server's punch-hole and relay messages
    // are carried out. Every other id is ignored. The game's communicators handle their own ids
    // first and pass the rest here.
    virtual void process(Packet& packet);
    // Queues a ping for every connection (the TCP layer calls it once a second).
    virtual void ping();
    // Main thread, after every receive step of the TCP layer: a game communicator checks the
    // time limits of its own protocol here. Nothing by default.
    virtual void afterReceiveStep() {}
    // Ends every connection whose traffic goes through the master server's relay.
    void disconnectRelayedConnections(Lock& lock);

    // -- Master server --

    // True when the packet came on the connection announced as the master-server link. Messages
    // only the master server may send (ids 3, 13, 14, 16 and 18 to 20) are taken from nowhere
    // else: any other sender would be a peer posing as the master server, to pose as a relayed
    // player, end one, add phantom connections or steer the facilitator. A foreign one is
    // dropped, and logged once per connection. The game's own dispatch asks this before it acts
    // on ids 3 and 16.
    bool acceptMasterServerMessage(const Packet& packet);
    // Relay data (id 18) for one of this communicator's relayed connections becomes a packet
    // from that connection; false when none has the relay id (the packet is then unchanged).
    bool processRelayData(Lock& lock, Packet& packet);
    bool processRelayDataLocked(Packet& packet);
    // Ends the relayed connection with this relay id, or the connection waiting for a relay
    // session with it; false when there is none.
    bool disconnectRelayed(std::int32_t connectionIDOnRelay);
    // Tells the master server, over the connection in this slot, the local endpoint of that
    // connection's socket (its private endpoint for a hole punch), and makes the connection the
    // facilitator's master-server link; a slot that is empty or not connected takes the link
    // away. The game client calls it when the link's Connected event arrives.
    void announceToMasterServer(std::uint32_t connectionID);

    // -- Peers that send more than their share --

    // The packets one connection may hand over in one receive step; its others wait for the next
    // step. 0 (the default) sets no share. A connection that has ended hands over its last
    // packets unshared, and a batch longer than the share is refused.
    void setPeerStepShare(std::uint32_t packets) { peerStepShare = packets; }
    std::uint32_t getPeerStepShare() const { return peerStepShare; }
    // The memory one connection's unhandled packets may hold: at the bound its socket is no longer
    // read until the main thread has taken half of them (a relayed connection, which has no socket
    // of its own, is ended there). 0 (the default) sets no bound.
    void setReceiveLimit(std::uint64_t bytes) { receiveLimit = bytes; }
    std::uint64_t getReceiveLimit() const { return receiveLimit; }
    // With the table full, a newcomer takes the slot of the connection that has waited longest
    // without being admitted (that one is ended); the port is refused only while every connection
    // is admitted. Off by default: a full table refuses newcomers.
    void setMakesRoomForNewPeers(bool value);
    // The game has taken the connection's peer in: from now on it keeps its slot.
    void admitPeer(std::int32_t connectionID);

    // The longest frame accepted from a peer.
    std::uint32_t getReadBufferSizeLimit() const { return readBufferSizeLimit; }
    void setReadBufferSizeLimit(std::uint32_t limit) { readBufferSizeLimit = limit; }

protected:
    // The connection is up: Connected event, silence time-out, reading.
    virtual void connected(Lock& lock, const std::shared_ptr<Connection>& connection);
    // The connection is down: Disconnected event, socket closed, reconnect when asked for.
    virtual void disconnected(Lock& lock, const std::shared_ptr<Connection>& connection);
    virtual void onAccept(const boost::system::error_code& error, std::uint64_t generation);
    virtual void onConnect(const boost::system::error_code& error, const ConnectAttempt& attempt,
                           const std::shared_ptr<Connection>& connection);
    // Bytes arrived (byteCount 0 with no error starts the read chain): cuts them into frames and
    // reads on.
    virtual void onRead(Lock& lock, const boost::system::error_code& error, std::size_t byteCount,
                        const std::shared_ptr<Connection>& connection);
    void handleRead(const boost::system::error_code& error, std::size_t byteCount,
                    const std::shared_ptr<Connection>& connection, std::uint64_t session);
    // One whole frame from a connection: by default it becomes a received packet. False stops
    // the connection's reading.
    virtual bool onFrame(Lock& lock, const std::shared_ptr<Connection>& connection, core::PacketBuffer&& bytes);
    // Called for every received packet before it joins the received list: keeps the connection
    // alive and opens or closes its batch.
    virtual void onPacketReceived(Lock& lock, const Packet& packet, const std::shared_ptr<Connection>& connection);
    // Appends a packet to the connection's received list.
    void appendReceived(Lock& lock, Connection& connection, Packet packet);
    // A ping answer (id 8) that answers a ping of ours: its round trip is measured and true is
    // returned. One that no ping asked for (a second one, or one from a connection that has gone)
    // changes nothing.
    bool measurePingReply(const Packet& packet);

    // A connect attempt has run out of addresses or time: the facilitator may take over for a
    // peer with a relay id; otherwise the connection is disconnected.
    void connectFailed(Lock& lock, const std::shared_ptr<Connection>& connection);
    // The addresses of a host, looked up for a connect (the caller holds the lock). By default the
    // system's resolver answers, asynchronously; done then runs on an I/O thread without the lock,
    // with the addresses in the order of the answer (none when the name is unknown). A test gives
    // a name addresses of its own here.
    using ResolveHandler = std::function<void(std::vector<std::string> addresses)>;
    virtual void resolve(Lock& lock, const std::string& host, ResolveHandler done);
    // Starts a connect to the attempt's next address.
    void startConnectTo(Lock& lock, const std::shared_ptr<Connection>& connection, const ConnectAttempt& attempt);
    // After a failed connect: a new socket tries the next address the resolve gave; false when
    // there is none left.
    bool tryNextEndpoint(Lock& lock, const std::shared_ptr<Connection>& connection, const ConnectAttempt& attempt);
    void closeConnectionSocket(Connection& connection);
    // A new connect after the wait, on a new socket that is not bound.
    void armReconnect(const std::shared_ptr<Connection>& connection, std::chrono::steady_clock::duration wait);
    std::string describeError(const boost::system::error_code& error) const;
    // Whether the router is asked to forward the port this communicator listens on.
    virtual bool mapsListeningPort() const { return true; }
    // Reads no byte beyond the end of the frame being read, so that the socket can change hands
    // after any frame with nothing of the next one taken from it.
    void setReadsWholeFramesOnly(bool value) { readsWholeFramesOnly = value; }
    // The facilitator, or null while the layer is being built or torn down.
    Facilitator* getFacilitatorIfAny() const;
    // Takes a connection out of its slot, with its packets, leaving its socket open: the
    // facilitator hands a punched socket over this way.
    std::shared_ptr<Connection> takeConnection(Lock& lock, std::uint32_t connectionID);
    // Gives the table this many slots; connections in slots that go are removed.
    void resizeConnectionTable(Lock& lock, std::size_t size);
    // How many received packets one lock takes for the main thread (at least 1).
    void setHandingBatchSize(std::size_t size) { handingBatchSize = size > 0 ? size : 1; }

private:
    struct IO;
    struct Outgoing;
    // A packet waiting for the send step: its own bytes, or bytes it shares with other entries
    // (then packet holds only the receiver).
    struct Queued {
        Packet packet;
        SharedPacket shared;
    };
    // A received packet taken from its connection for the main thread.
    struct Handing {
        Packet packet;
        // The connection it came from (its serial).
        std::uint64_t source = 0;
        // Part of a batch being handed over: the budget does not hold it back.
        bool exempt = false;
        // The game ended its connection after it was taken: it is not handed over.
        bool dropped = false;
        // The last packet of a connection that has gone: its slot empties once this is handed over.
        std::shared_ptr<Connection> last;
    };

    const std::shared_ptr<Connection>* findNext(Lock& lock, std::int32_t connectionID, bool& fromBatch) const;
    void takePacket(Lock& lock, const std::shared_ptr<Connection>& connection, Handing& entry);
    Packet handOver(Handing& entry);
    void fillHanding(Lock& lock, bool batchOnly);
    // Marks the taken packets of a connection (-1: of all) as not to be handed over.
    void dropHanding(std::int32_t connectionID);
    // Taken packets whose connection has left its slot since are not handed over either: the slot
    // may have a new connection, which must not be taken for their sender.
    void checkHandingSources();
    void addToWriteBuffer(Lock& lock, Connection& connection, const Outgoing& outgoing);
    // Frames one packet of the send step for its connections, shared or large ones too.
    void frameQueued(Lock& lock, Queued& queued);
    void startWrite(Lock& lock, std::size_t slot);
    void continueWrite(Lock& lock, const std::shared_ptr<Connection>& connection);
    void onWrite(const boost::system::error_code& error, std::size_t byteCount,
                 const std::shared_ptr<Connection>& connection, std::uint64_t session);
    void startRead(Lock& lock, const std::shared_ptr<Connection>& connection);
    // The bytes the next read of the connection may take, so that whatever frames they hold its
    // received packets stay within the receive limit; 0 when reading is to wait.
    std::size_t getReadAllowance(const Connection& connection) const;
    // Reading starts again once the main thread has taken half of what a held connection kept.
    void resumeReading(Lock& lock, const std::shared_ptr<Connection>& connection);
    void clearReceived(Lock& lock, Connection& connection);
    // The table is full and a newcomer has come: the connection that has waited longest without
    // being admitted is ended, and the newcomer takes its slot once it is free. False when every
    // connection is admitted.
    bool makeRoomFor(Lock& lock, const std::shared_ptr<Connection>& newcomer);
    // Accepts the next peer when a slot is free or can be made free, else refuses peers at the
    // port until one is.
    void continueAccepting(Lock& lock);
    bool hasEvictablePeer(Lock& lock) const;
    void failedAllocating(Lock& lock, const std::shared_ptr<Connection>& connection);
    void onResolve(const ConnectAttempt& attempt, const std::shared_ptr<Connection>& connection);
    void onTimeoutDeadline(const boost::system::error_code& error, const std::shared_ptr<Connection>& connection,
                           std::uint64_t generation);
    void onReconnectDeadline(const boost::system::error_code& error, const std::shared_ptr<Connection>& connection,
                             std::uint64_t generation);
    void armTimeout(const std::shared_ptr<Connection>& connection, bool connecting);
    void startAccept(Lock& lock);
    void refuseFurtherPeers(Lock& lock);
    void resumeAccepting(Lock& lock);
    // The bytes are freed on an I/O thread.
    void freeOnIOThread(std::vector<core::PacketBuffer>&& spent);
    // Keeps these bytes for the frames still to come while the spares have room; the rest is
    // freed when the receive step ends.
    void keepSpareBuffers(Lock& lock, std::vector<core::PacketBuffer>& buffers);
    void disconnectStalledWrites(Lock& lock);
    void disconnectOverfullQueues(Lock& lock);
    // Ends the closing connections whose writes are done or whose time is up.
    void disconnectClosedWrites(Lock& lock);
    std::int32_t findFreeSlot(Lock& lock) const;
    void processPunchHoleCancel();
    void processRelaySessionEnd(Packet& packet);
    void processRelaySessionEstablished(Packet& packet);

    TCP& tcp;
    std::unique_ptr<IO> io;
    std::vector<std::shared_ptr<Connection>> connections;
    // For a connection that has gone: how many of its packets the main thread has still to take.
    std::unordered_map<std::int32_t, std::int32_t> pendingPacketCounts;
    std::condition_variable writesFinished;
    std::string listenAddress;
    std::uint16_t listenPort = 0;
    // The I/O threads take mutex for every read, and the main thread takes queueMutex for every
    // packet the game queues: each lock, and the main thread's own fields below, has a cache line
    // of its own, so that neither thread's traffic evicts what the other is using.
    alignas(64) mutable std::mutex mutex;
    // Guards queuedPackets alone; taken after mutex when both are held.
    alignas(64) std::mutex queueMutex;
    std::vector<Queued> queuedPackets;
    // The packets of the send step under way.
    std::vector<Queued> sendingPackets;
    std::uint32_t readBufferSizeLimit;
    bool readsWholeFramesOnly = false;
    std::uint32_t peerStepShare = 0;
    std::uint64_t receiveLimit = 0;
    bool makesRoomForNewPeers = false;
    // Main thread: the receive steps so far, and the slot whose packet is taken first next.
    std::uint64_t receiveStep = 0;
    std::size_t nextSlot = 0;
    // Off while addConnection replaces a slot's connection, which must then take that slot.
    bool placesWaitingPeer = true;
    // Guarded by the mutex.
    bool dispatching = true;
    // The arrival order of received packets across connections.
    std::uint64_t nextSequence = 0;
    // Guarded by the mutex: the bytes of packets already handled, which the small frames of this
    // communicator's connections fill instead of new memory.
    FrameReader::Spares spareBuffers;
    // Main thread only: packets taken from the connections under one lock and handed to process
    // one by one without it; those the frame's budget leaves go first in the next receive step.
    alignas(64) std::vector<Handing> handing;
    std::size_t handingNext = 0;
    // Main thread only: the bytes of the packets the receive step has handed over. Small ones wait
    // in handedBuffers for the next lock of a receive step to become spares (at most one run of
    // packets: a lock comes between runs); the others are freed when the step ends.
    std::vector<core::PacketBuffer> handedBuffers;
    std::vector<core::PacketBuffer> spentReceived;
    // A run short enough that an I/O thread's read never waits long for the main thread's lock.
    std::size_t handingBatchSize = 256;
    // Raised whenever a connection leaves the table; the main thread checks its taken packets
    // against the table when it has moved since the packets were taken.
    std::atomic<std::uint64_t> removals{0};
    std::uint64_t removalsSeen = 0;
};

} // namespace ferun::network::tcp
