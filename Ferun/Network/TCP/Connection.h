#pragma once

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Core/TokenBucket.h"
#include "Ferun/Network/Packet.h"
#include "Ferun/Network/RelayID.h"
#include "Ferun/Network/TCP/FrameReader.h"
#include "Ferun/Network/TCP/ReceivedQueue.h"
#include "Ferun/Network/TCP/WriteBuffer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace boost::asio {
class io_context;
}

namespace ferun::network::tcp {

struct ConnectionIO;

// One peer of a communicator: its socket, where it is, its id on the master server's relay,
// its state, the frames waiting to be written, the packets waiting for the main thread, the
// ping measurement and the flags that steer delivery. The communicator that owns it drives it;
// every field is read and written under that communicator's lock.
//
// Connections are shared: the communicator's slot holds one reference and every pending socket
// or timer operation another, so a connection that leaves its slot lives until its last
// completion has run and found it closed.
class Connection {
public:
    enum class State { CONNECTED = 0, CONNECTING = 1, DISCONNECTED = 2 };

    explicit Connection(boost::asio::io_context& ioContext);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    State getState() const { return state; }

    // Opens the socket as an IPv4 TCP socket and sets its options; a failure is logged. A
    // connection that reserves its local port binds it to any address and a port no other socket
    // holds, which keeps the system from giving that port to another outgoing connection.
    void openSocket();
    // Keep-alive off, no-delay on, address reuse as asked; stops at the first failure (logged).
    void setOptions();
    // Binds the socket to an IPv4 or IPv6 address text and a port; a failure is logged and the
    // socket stays unbound.
    void bind(const std::string& address, std::uint16_t port);
    // Shuts the socket down and closes it, and empties both write buffers; nothing on a closed
    // socket. Pending operations of the socket complete as cancelled and are then ignored.
    void closeSocket();

    // The host asked for, else the socket's peer address; "" when unknown.
    std::string getRemoteAddress() const;
    std::uint16_t getRemotePort() const;
    std::string getLocalAddress() const;
    std::uint16_t getLocalPort() const;

    // The one-line dump that names the peer in every network log line.
    std::string toString() const;

    // Round-trip time: a ping's stopwatch is restarted when it is framed, and the reply smooths
    // the measured time into ping with weight 0.25 on the newest value.
    void resetPingTimer();
    void updatePing();
    void updatePing(double roundTrip);
    double getPing() const { return ping; }
    double getLastPing() const { return lastPing; }

    // The front buffer collects frames while the back buffer is being written.
    WriteBuffer& getFrontWriteBuffer() { return writeBuffers[front]; }
    WriteBuffer& getBackWriteBuffer() { return writeBuffers[1 - front]; }
    void swapWriteBuffers();

    bool isAutoReconnect() const { return autoReconnect; }
    void setAutoReconnect(bool value) { autoReconnect = value; }
    std::uint32_t getConnectAttempts() const { return connectAttempts; }
    bool isDeliverable() const { return deliverable; }
    bool isBatchOpen() const { return batchOpen; }
    std::int32_t getConnectionID() const { return connectionID; }
    void setConnectionID(std::int32_t id) { connectionID = id; }
    std::int32_t getConnectionIDOnRelay() const { return connectionIDOnRelay; }
    void setConnectionIDOnRelay(std::int32_t id) { connectionIDOnRelay = id; }
    bool isMasterServerLink() const { return masterServerLink; }
    void setMasterServerLink(bool value) { masterServerLink = value; }
    bool hasRelayedData() const { return relayedData; }
    void setHasRelayedData(bool value) { relayedData = value; }
    // The master server has been asked for a relay session to the peer and has not answered.
    bool isRelayRequested() const { return relayRequested; }
    const std::string& getRemoteHost() const { return remoteHost; }
    void setRemoteHost(const std::string& host) { remoteHost = host; }
    void setRemotePort(std::uint16_t port) { remotePort = port; }
    void setRemotePrivateHost(const std::string& host) { remotePrivateHost = host; }
    void setRemotePrivatePort(std::uint16_t port) { remotePrivatePort = port; }
    bool isReuseAddress() const { return reuseAddress; }
    void setReuseAddress(bool value) { reuseAddress = value; }
    bool isReservingLocalPort() const { return reservesLocalPort; }
    void setReservingLocalPort(bool value) { reservesLocalPort = value; }
    bool isWriteInFlight() const { return writeInFlight; }
    // Received packets that the main thread has not taken yet, and the memory they hold.
    std::size_t getReceivedCount() const { return received.size(); }
    std::uint64_t getReceivedBytes() const { return receivedBytes; }
    // Reading waits until the main thread has taken enough of the received packets.
    bool isReadingHeld() const { return readingHeld; }
    // The game has taken the peer in (a seat); until then the peer may have to give its slot to a
    // newcomer when the table is full.
    bool isAdmitted() const { return admitted; }

    // The socket and deadlines, for the network layer's own sources.
    ConnectionIO& getIO() { return *io; }

private:
    friend class Communicator;
    friend class Facilitator;

    using Clock = std::chrono::steady_clock;


    bool autoReconnect = false;
    double ping = 0.0;
    std::uint32_t connectAttempts = 0;
    core::Timer pingTimer{0.0};
    bool deliverable = true;
    std::int32_t connectionID = -1;
    std::int32_t connectionIDOnRelay = noRelayID;
    double lastPing = 0.0;
    FrameReader frameReader{0};
    bool masterServerLink = false;
    bool relayedData = false;
    std::string remoteHost;
    std::uint16_t remotePort = 0;
    std::string remotePrivateHost;
    std::uint16_t remotePrivatePort = 0;
    bool reuseAddress = false;
    bool reservesLocalPort = false;
    State state = State::DISCONNECTED;
    bool batchOpen = false;
    WriteBuffer writeBuffers[2];
    int front = 0;
    bool writeInFlight = false;

    // Everything below is the communicator's bookkeeping.
    std::unique_ptr<ConnectionIO> io;
    // Tells this connection from any other that ever takes its slot (or its memory).
    const std::uint64_t serial;
    // Raised whenever the socket is closed, so completions of the old socket know they are stale.
    std::uint64_t session = 0;
    // Received packets in arrival order, until the main thread takes them, and the memory they
    // hold (their bytes' capacity and their entries).
    ReceivedQueue received;
    std::uint64_t receivedBytes = 0;
    // No read is outstanding because received holds the most the communicator keeps for one peer.
    bool readingHeld = false;
    // The receive step these packets were counted in, and how many the step has taken.
    std::uint64_t countedStep = 0;
    std::uint32_t stepTaken = 0;
    // A ping went out and its reply has not come: only such a reply is measured.
    bool pingOutstanding = false;
    // Pings of this peer answered recently: a peer pinging without pause gets a few answers a
    // second, not one each.
    core::TokenBucket pingAnswers{core::limits::pingAnswersPerSecond, core::limits::pingAnswerBurst};
    bool admitted = false;
    // When the connection came up: the newcomer takes the slot of the peer waiting longest.
    Clock::time_point connectedAt;
    // Bytes received while the packets are held back for a batch.
    std::uint64_t heldBackBytes = 0;
    std::uint32_t heldBackPackets = 0;
    bool relayRequested = false;
    // A message only the master server may send came on this connection and was logged.
    bool foreignMasterMessageLogged = false;
    // The receive chunk and whether the read in flight goes straight into a frame's buffer.
    std::vector<char> readChunk;
    bool directRead = false;
    // The silence time-out counts from here; the deadline is moved on only when it fires.
    Clock::time_point lastReceipt;
    // lastReceipt already holds the time of the read whose frames are being cut.
    bool receiptNoted = false;
    // Bytes of the back buffer already written, and when the write last moved.
    std::uint64_t writtenBytes = 0;
    Clock::time_point lastWriteProgress;
    // The game has ended the connection once its last packets are written: nothing it receives
    // is handed over any more, and it goes when its writes are done or at closeDeadline.
    bool closing = false;
    Clock::time_point closeDeadline;
};

} // namespace ferun::network::tcp
