#include "Ferun/Network/TCP/Communicator.h"

#include "Ferun/Core/Limits.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/TCP/Facilitator.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"
#include "Support/LoopbackLayer.h"
#include "Support/MasterServer.h"
#include "Support/ScriptedPeer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using ferun::network::MessageID;
using ferun::network::tcp::Client;
using ferun::network::tcp::Communicator;
using ferun::network::tcp::ConnectParameters;
using ferun::network::tcp::Connection;
using ferun::network::tcp::TCPSettings;
using ferun::test::LogCapture;
using ferun::test::LoopbackLayer;
using ferun::test::MasterServer;
using ferun::test::ProcessedPacket;
using ferun::test::RecordingClient;
using ferun::test::RecordingServer;
using ferun::test::ScriptedListener;
using ferun::test::ScriptedPeer;
using namespace std::chrono_literals;

namespace {

ferun::core::Packet makeBody(const std::string& text)
{
    ferun::core::Packet body;
    body.encodeData(text.data(), text.size());
    return body;
}

ConnectParameters to(std::uint16_t port, std::int32_t slot = 0, bool autoReconnect = false)
{
    ConnectParameters parameters;
    parameters.host = "127.0.0.1";
    parameters.port = port;
    parameters.connectionID = slot;
    parameters.autoReconnect = autoReconnect;
    return parameters;
}

std::vector<std::uint16_t> idsOf(const std::vector<ProcessedPacket>& packets)
{
    std::vector<std::uint16_t> ids;
    for (const ProcessedPacket& packet : packets) {
        ids.push_back(packet.id);
    }
    return ids;
}

// The ids a communicator processed, without the Connected and Disconnected events.
template <typename Recording>
std::vector<std::uint16_t> trafficIDs(const Recording& communicator)
{
    std::vector<std::uint16_t> ids;
    for (const ProcessedPacket& packet : communicator.processed) {
        if (packet.id != MessageID::connected && packet.id != MessageID::disconnected) {
            ids.push_back(packet.id);
        }
    }
    return ids;
}

std::size_t receivedCount(Communicator& communicator)
{
    auto lock = communicator.lock();
    return communicator.getReceivedCount(lock);
}

// Waits, without running a frame, until the communicator holds count received packets.
bool waitForReceived(Communicator& communicator, std::size_t count)
{
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (receivedCount(communicator) < count && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(1ms);
    }
    return receivedCount(communicator) == count;
}

// Runs frames until a whole frame has arrived at the peer; returns the bytes after its length.
std::string receiveFrame(LoopbackLayer& layer, ScriptedPeer& peer)
{
    std::string bytes;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
        layer.frame();
        bytes += peer.receive(bytes.size() < 4 ? 4 - bytes.size() : 1, 5ms);
        if (bytes.size() >= 4) {
            std::uint32_t length = 0;
            std::memcpy(&length, bytes.data(), 4);
            if (bytes.size() < 4 + length) {
                bytes += peer.receive(4 + length - bytes.size(), 5ms);
            }
            if (bytes.size() == 4 + length) {
                return bytes.substr(4);
            }
        }
    }
    return bytes;
}

// Starts a connect to 127.0.0.1:port and returns the socket without waiting for the handshake.
int connectWithoutWaiting(std::uint16_t port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    return socket;
}

bool hasLine(const LogCapture& capture, const std::string& text)
{
    for (const std::string& line : capture.getLines()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A connected scripted peer of the layer's server, in slot 0.
std::unique_ptr<ScriptedPeer> connectPeer(LoopbackLayer& layer, std::uint16_t port, int receiveBufferSize = 0)
{
    const std::size_t before = layer.server().count(MessageID::connected);
    std::unique_ptr<ScriptedPeer> peer = ScriptedPeer::connect(port, receiveBufferSize);
    EXPECT_TRUE(peer);
    EXPECT_TRUE(layer.runUntil([&] { return layer.server().count(MessageID::connected) > before; }));
    return peer;
}

// Connects the client's master-server link and announces it; returns the link's relay id.
std::int32_t linkUp(LoopbackLayer& layer, MasterServer& master)
{
    layer.client().connectToMasterServer("127.0.0.1", master.getPort());
    EXPECT_TRUE(layer.runUntil([&] { return layer.client().count(MessageID::connected) == 1; }));
    layer.client().announceToMasterServer(Client::masterServerSlot);
    std::uint16_t port = 0;
    {
        auto lock = layer.client().lock();
        port = layer.client().getConnection(lock, Client::masterServerSlot)->getLocalPort();
    }
    EXPECT_TRUE(layer.runUntil([&] {
        const auto link = master.findLink(port);
        return link && link->announced;
    }));
    const auto link = master.findLink(port);
    return link ? link->relayID : -1;
}

std::string relayIDBytes(std::int32_t relayID) { return std::string(reinterpret_cast<const char*>(&relayID), 4); }

// The body of a relay session's start: the peer's address and port, then its relay id.
std::string established(const std::string& address, std::uint16_t port, std::int32_t relayID)
{
    return address + '\0' + std::string(reinterpret_cast<const char*>(&port), 2) + relayIDBytes(relayID);
}

// A whole inner packet: its id, then its body.
std::string innerPacket(std::uint16_t id, const std::string& body)
{
    return std::string(reinterpret_cast<const char*>(&id), 2) + body;
}

// A game client whose look-ups answer one name with the test's own addresses, in order, as the
// system's resolver does from an I/O thread; any other name is the system's to answer.
class NamedHostClient : public RecordingClient {
public:
    using RecordingClient::RecordingClient;

    std::string name;
    std::vector<std::string> addresses;

protected:
    void resolve(Lock& lock, const std::string& host, ResolveHandler done) override
    {
        if (host != name) {
            RecordingClient::resolve(lock, host, std::move(done));
            return;
        }
        boost::asio::post(getTCP().getIOContext(), [done = std::move(done), answer = addresses] { done(answer); });
    }
};

class NamedHostFactory : public ferun::network::Factory {
public:
    std::unique_ptr<Client> createClient(ferun::network::tcp::TCP& tcp) override
    {
        return std::make_unique<NamedHostClient>(tcp);
    }
    std::unique_ptr<ferun::network::tcp::Server> createServer(ferun::network::tcp::TCP& tcp) override
    {
        return std::make_unique<RecordingServer>(tcp);
    }
};

} // namespace

TEST(CommunicatorTest, ConnectionTableGrowsOnDemandAndRefusesWhenFull)
{
    LoopbackLayer layer;
    LogCapture capture;
    Communicator& server = layer.server();
    auto lock = server.lock();
    EXPECT_EQ(server.getConnectionSlotCount(lock), 2u);
    for (std::uint32_t id : {0u, 1u, 2u}) {
        EXPECT_EQ(server.getConnection(lock, id), nullptr);
    }

    // Relayed connections have no socket of their own, so they come up at once.
    const auto makeRelayed = [&](std::int32_t id) {
        auto connection = std::make_shared<Connection>(layer.getTCP().getIOContext());
        connection->setConnectionID(id);
        connection->setHasRelayedData(true);
        return connection;
    };
    server.addConnection(lock, makeRelayed(7));
    EXPECT_EQ(server.getConnectionSlotCount(lock), 8u);
    ASSERT_NE(server.getConnection(lock, 7), nullptr);
    EXPECT_EQ(server.getConnection(lock, 7)->getState(), Connection::State::CONNECTED);

    for (int slot = 0; slot < 7; ++slot) {
        server.addConnection(lock, makeRelayed(-1));
    }
    EXPECT_EQ(server.getConnection(lock, 6)->getConnectionID(), 6);
    const std::string message = ferun::test::messageOf([&] { server.addConnection(lock, makeRelayed(-1)); });
    EXPECT_TRUE(ferun::test::endsWith(message, "No free connection ID.")) << message;
    EXPECT_EQ(server.getConnectionSlotCount(lock), 8u);

    // A packet for a slot beyond the table goes nowhere, without a word.
    lock.unlock();
    server.send(7, ferun::core::Packet(), 50);
    layer.frame();
    EXPECT_TRUE(ferun::test::getWarnings(capture).empty());
}

TEST(CommunicatorTest, ClientAndServerExchangePacketsInOrderOverLoopback)
{
    LoopbackLayer layer;
    const std::uint16_t port = layer.listen();
    layer.client().connectLocked(to(port));
    ASSERT_TRUE(layer.runUntil([&] {
        return layer.client().count(MessageID::connected) == 1 && layer.server().count(MessageID::connected) == 1;
    }));
    EXPECT_EQ(layer.client().getProcessed(MessageID::connected)[0].senderID, 0);

    // The server answers every packet with the same body under the next id.
    layer.server().hook = [&](ferun::network::Packet& packet) {
        if (packet.getID() >= MessageID::firstGame) {
            const auto& data = packet.getData();
            layer.server().send(packet.getID() + 1,
                                makeBody(std::string(data.begin() + 2, data.end())), packet.getSenderID());
        }
    };
    constexpr int count = 300;
    for (int index = 0; index < count; ++index) {
        layer.client().send(static_cast<std::uint16_t>(100 + 2 * index), makeBody(std::to_string(index)), 0);
        if (index % 50 == 0) {
            layer.frame();
        }
    }
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(0) >= count + 1; }));

    const auto atServer = layer.server().getProcessed();
    const auto atClient = layer.client().getProcessed();
    ASSERT_EQ(atServer.size(), count + 1u);
    ASSERT_EQ(atClient.size(), count + 1u);
    for (int index = 0; index < count; ++index) {
        EXPECT_EQ(atServer[index + 1].id, 100 + 2 * index);
        EXPECT_EQ(atServer[index + 1].senderID, 0);
        EXPECT_EQ(atServer[index + 1].body, std::to_string(index));
        EXPECT_EQ(atClient[index + 1].id, 101 + 2 * index);
        EXPECT_EQ(atClient[index + 1].body, std::to_string(index));
    }

    // A burst in one send step: the steps then hand over and send hundreds of packets at once,
    // and the bytes of those done with are freed elsewhere.
    constexpr int burst = 2000;
    for (int index = 0; index < burst; ++index) {
        layer.client().send(static_cast<std::uint16_t>(1000 + 2 * (index % 1000)),
                            makeBody(std::string(static_cast<std::size_t>(index % 40), 'b') + std::to_string(index)), 0);
    }
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(0) >= count + 1 + burst; }));
    const auto burstAtClient = layer.client().getProcessed();
    ASSERT_EQ(burstAtClient.size(), count + 1u + burst);
    for (int index = 0; index < burst; ++index) {
        const ProcessedPacket& echoed = burstAtClient[count + 1 + index];
        EXPECT_EQ(echoed.id, 1001 + 2 * (index % 1000));
        EXPECT_EQ(echoed.body, std::string(static_cast<std::size_t>(index % 40), 'b') + std::to_string(index));
    }
}

TEST(CommunicatorTest, HandMadeFramesFromAPeer)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint16_t> processed;
        bool disconnected;
        const char* warning;
    };
    const std::uint32_t limit = ferun::core::limits::maxServerFrameSize;
    const std::vector<Case> cases = {
        {"empty frame, then a normal one", ScriptedPeer::lengthField(0) + ScriptedPeer::frame(30, "a"), {30}, false, ""},
        {"an id and no body", ScriptedPeer::frame(31), {31}, false, ""},
        {"one byte: no id", ScriptedPeer::lengthField(1) + "x" + ScriptedPeer::frame(32), {32}, false, ""},
        {"id 0", ScriptedPeer::frame(0, "zz") + ScriptedPeer::frame(33), {33}, false, ""},
        {"largest frame a server takes",
         ScriptedPeer::frame(34, std::string(limit - 2, 'b')) + ScriptedPeer::frame(35), {34, 35}, false, ""},
        {"one byte above it", ScriptedPeer::frame(36, std::string(limit - 1, 'c')), {}, true,
         "Packet of size 1048577 B for connection 0 exceeded readBufferSizeLimit of 1048576 B."},
        {"the largest length there is", ScriptedPeer::lengthField(0xFFFFFFFFu), {}, true,
         "Packet of size 4294967295 B for connection 0 exceeded readBufferSizeLimit of 1048576 B."},
        {"a batch that grows beyond the limit",
         ScriptedPeer::frame(1) + ScriptedPeer::frame(37, std::string(limit / 2, 'd')) +
             ScriptedPeer::frame(38, std::string(limit / 2, 'e')),
         {}, true, "Held-back batch of 1048582 B for connection 0 exceeded readBufferSizeLimit of 1048576 B."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LoopbackLayer layer;
        LogCapture capture;
        auto peer = connectPeer(layer, layer.listen());
        // A refused frame may be cut short by the server closing the connection.
        const bool sent = peer->send(test.bytes);
        if (test.disconnected) {
            EXPECT_TRUE(layer.runUntil([&] { return layer.server().count(MessageID::disconnected) == 1; }));
            EXPECT_TRUE(peer->waitForClose());
            const auto warnings = ferun::test::getWarnings(capture);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], test.warning);
        } else {
            ASSERT_TRUE(sent);
            const std::uint16_t last = test.processed.back();
            EXPECT_TRUE(layer.runUntil([&] { return layer.server().count(last) == 1; }));
            EXPECT_TRUE(ferun::test::getWarnings(capture).empty());
        }
        EXPECT_EQ(trafficIDs(layer.server()), test.processed);
    }
}

TEST(CommunicatorTest, AShortPacketInTheMemoryOfALongerOneHoldsItsOwnBytesAlone)
{
    // The bytes of a handled packet are cut into again by a later frame: reading the short one
    // past its end must not find the long one's bytes, but make the packet invalid.
    LoopbackLayer layer;
    LogCapture capture;
    auto peer = connectPeer(layer, layer.listen());
    const char* longData = nullptr;
    const char* shortData = nullptr;
    std::uint8_t first = 0;
    std::uint32_t past = 7;
    bool valid = true;
    layer.server().hook = [&](ferun::network::Packet& packet) {
        if (packet.getID() == 42) {
            longData = packet.getData().data();
        } else if (packet.getID() == 43) {
            shortData = packet.getData().data();
            packet.decode(first);
            packet.decode(past);
            valid = packet.isValid();
        }
    };
    ASSERT_TRUE(peer->send(ScriptedPeer::frame(42, std::string(200, 'Z'))));
    ASSERT_TRUE(layer.runUntil([&] { return layer.server().count(42) == 1; }));
    // The next receive step keeps the long packet's bytes for the frames to come.
    layer.frame();
    ASSERT_TRUE(peer->send(ScriptedPeer::frame(43, "q")));
    ASSERT_TRUE(layer.runUntil([&] { return layer.server().count(43) == 1; }));
    EXPECT_EQ(shortData, longData);
    EXPECT_EQ(layer.server().getProcessed(43)[0].body, "q");
    EXPECT_EQ(first, 'q');
    EXPECT_FALSE(valid);
    EXPECT_EQ(past, 7u);
}

TEST(CommunicatorTest, APeerCannotSendTheConnectionEvents)
{
    LoopbackLayer layer;
    auto peer = connectPeer(layer, layer.listen());
    ASSERT_TRUE(peer->send(ScriptedPeer::frame(MessageID::disconnected) + ScriptedPeer::frame(MessageID::connected) +
                           ScriptedPeer::frame(39)));
    ASSERT_TRUE(layer.runUntil([&] { return layer.server().count(39) == 1; }));
    // Only the connection's own coming; it has not gone.
    EXPECT_EQ(layer.server().count(MessageID::connected), 1u);
    EXPECT_EQ(layer.server().count(MessageID::disconnected), 0u);
}

TEST(CommunicatorTest, PacketWithoutIDEndsTheReceiveStepAndIsLost)
{
    LoopbackLayer layer;
    auto peer = connectPeer(layer, layer.listen());
    ASSERT_TRUE(peer->send(ScriptedPeer::frame(0) + ScriptedPeer::frame(40) + ScriptedPeer::frame(41)));
    ASSERT_TRUE(waitForReceived(layer.server(), 3));
    layer.server().processed.clear();
    layer.frame();
    EXPECT_TRUE(layer.server().processed.empty());
    layer.frame();
    EXPECT_EQ(idsOf(layer.server().processed), (std::vector<std::uint16_t>{40, 41}));
}

TEST(CommunicatorTest, BatchIsHeldBackUntilItsEndThenHandedOverWholeDespiteTheBudget)
{
    LoopbackLayer layer;
    const std::uint16_t port = layer.listen();
    auto batching = connectPeer(layer, port);
    auto other = connectPeer(layer, port);
    RecordingServer& server = layer.server();

    ASSERT_TRUE(batching->send(ScriptedPeer::frame(1) + ScriptedPeer::frame(40) + ScriptedPeer::frame(41)));
    ASSERT_TRUE(waitForReceived(server, 3));
    // Another peer's packets go on while the batch is held back.
    ASSERT_TRUE(other->send(ScriptedPeer::frame(50)));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(50) == 1; }));
    EXPECT_EQ(server.count(40), 0u);

    ASSERT_TRUE(other->send(ScriptedPeer::frame(51)));
    ASSERT_TRUE(waitForReceived(server, 4));
    ASSERT_TRUE(batching->send(ScriptedPeer::frame(5)));
    ASSERT_TRUE(waitForReceived(server, 5));

    // Taking the batch's start spends the frame's budget; the batch still comes whole.
    server.hook = [&](ferun::network::Packet& packet) {
        if (packet.getID() == MessageID::batchBegin) {
            layer.budget.setDuration(0.0);
        }
    };
    server.processed.clear();
    layer.getTCP().update();
    EXPECT_EQ(idsOf(server.processed), (std::vector<std::uint16_t>{1, 40, 41, 5}));
    EXPECT_EQ(server.getProcessed()[0].senderID, 0);
    layer.budget.setDuration(0.033);
    layer.frame();
    EXPECT_EQ(idsOf(server.processed), (std::vector<std::uint16_t>{1, 40, 41, 5, 51}));
}

TEST(CommunicatorTest, SilentPeerIsDroppedAfterTheSilenceTimeOutAndATalkingOneIsNot)
{
    TCPSettings settings = LoopbackLayer::quietSettings();
    settings.silenceTimeout = 1s;
    LoopbackLayer layer(settings);
    LogCapture capture;
    const std::uint16_t port = layer.listen();
    auto talking = connectPeer(layer, port);
    auto silent = connectPeer(layer, port);
    auto trickling = connectPeer(layer, port);

    // Two time-outs' worth of traffic, a packet every tenth of one, keeps the talking peer; the
    // silent one goes, and so does one that sends a byte every tenth of a frame it never ends:
    // only whole packets count.
    ASSERT_TRUE(trickling->send(ScriptedPeer::lengthField(1000)));
    for (int index = 0; index < 20; ++index) {
        ASSERT_TRUE(talking->send(ScriptedPeer::frame(60)));
        trickling->send("t");
        layer.runUntil([] { return false; }, 100ms);
    }
    EXPECT_TRUE(silent->waitForClose(5s));
    EXPECT_TRUE(trickling->waitForClose(5s));
    ASSERT_TRUE(layer.runUntil([&] { return layer.server().count(MessageID::disconnected) == 2; }));
    std::vector<std::int32_t> gone;
    for (const ProcessedPacket& packet : layer.server().getProcessed(MessageID::disconnected)) {
        gone.push_back(packet.senderID);
    }
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(hasLine(capture, ": Debug: TIMEOUT: 1"));
    EXPECT_TRUE(hasLine(capture, ": Debug: TIMEOUT: 2"));
    EXPECT_EQ(layer.server().count(60), 20u);
}

// A server's peers are served in turn, each with its share of a receive step: a peer that sends
// without pause waits behind nobody, makes nobody wait behind it, and once its unhandled packets
// hold the most a peer may, its socket is not read until half of them are taken. Every packet
// it sent still comes, in order.
TEST(CommunicatorTest, AFloodingPeerGetsItsShareOfEachStepAndHoldsNoMoreThanItsBoundWhileAnotherIsServed)
{
    LoopbackLayer layer;
    const std::uint16_t port = layer.listen();
    auto flooding = connectPeer(layer, port);
    auto other = connectPeer(layer, port);
    RecordingServer& server = layer.server();
    const std::uint32_t share = server.getPeerStepShare();
    EXPECT_EQ(share, ferun::core::limits::maxPacketsPerPeerPerStep);
    EXPECT_EQ(server.getReceiveLimit(), ferun::core::limits::maxReceivedBytesPerConnection);
    // A smaller bound than the game's, so that a short flood fills it.
    constexpr std::uint64_t bound = 256 * 1024;
    server.setReceiveLimit(bound);

    // Numbered packets, far more than the bound holds, written from a thread of their own as
    // fast as the system takes them.
    constexpr std::uint32_t floodCount = 10000;
    std::string flood;
    for (std::uint32_t index = 0; index < floodCount; ++index) {
        flood += ScriptedPeer::frame(70, std::string(reinterpret_cast<const char*>(&index), 4));
    }
    std::thread writer([&] { flooding->send(flood); });
    const auto held = [&] {
        auto lock = server.lock();
        return server.getConnection(lock, 0)->isReadingHeld();
    };
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!held() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(held());
    {
        auto lock = server.lock();
        EXPECT_LE(server.getConnection(lock, 0)->getReceivedBytes(), bound);
    }

    // The other peer's packet is handed over in the very next step, beside the flood's share.
    ASSERT_TRUE(other->send(ScriptedPeer::frame(71)));
    const auto waiting = [&] {
        auto lock = server.lock();
        return server.getConnection(lock, 1)->getReceivedCount();
    };
    while (waiting() == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(waiting(), 1u);
    server.processed.clear();
    layer.frame();
    EXPECT_EQ(server.count(71), 1u);
    EXPECT_EQ(server.count(70), share);

    // The rest comes a share a step, whole and in order, and the bound holds throughout.
    std::uint64_t mostHeld = 0;
    ASSERT_TRUE(layer.runUntil([&] {
        auto lock = server.lock();
        mostHeld = std::max(mostHeld, server.getConnection(lock, 0)->getReceivedBytes());
        lock.unlock();
        return server.count(70) == floodCount;
    }, 60000ms));
    writer.join();
    EXPECT_LE(mostHeld, bound);
    std::uint32_t expected = 0;
    for (const ProcessedPacket& packet : server.getProcessed(70)) {
        std::uint32_t number = 0;
        std::memcpy(&number, packet.body.data(), 4);
        ASSERT_EQ(number, expected++);
    }
}

// With every slot taken, a newcomer takes the slot of the peer that has waited longest without
// being admitted; while every peer is admitted the port refuses newcomers, as a full table does.
TEST(CommunicatorTest, ANewcomerAtAFullTableTakesTheSlotOfThePeerWaitingLongestUnlessEveryoneIsAdmitted)
{
    LoopbackLayer layer;
    LogCapture capture;
    RecordingServer& server = layer.server();
    server.setMakesRoomForNewPeers(true);
    const std::uint16_t port = layer.listen(2);
    auto oldest = connectPeer(layer, port);
    auto younger = connectPeer(layer, port);

    auto newcomer = connectPeer(layer, port);
    EXPECT_TRUE(oldest->waitForClose());
    ASSERT_TRUE(newcomer->send(ScriptedPeer::frame(80)));
    ASSERT_TRUE(younger->send(ScriptedPeer::frame(81)));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(80) == 1 && server.count(81) == 1; }));
    EXPECT_EQ(server.getProcessed(80)[0].senderID, 0);
    EXPECT_EQ(server.getProcessed(81)[0].senderID, 1);
    EXPECT_EQ(idsOf(server.getProcessed(MessageID::disconnected)), (std::vector<std::uint16_t>{MessageID::disconnected}));
    EXPECT_TRUE(hasLine(capture, "has not been admitted and gives its slot to a new peer (127.0.0.1:" +
                                     std::to_string(newcomer->getLocalPort()) + ")."));

    server.admitPeer(0);
    server.admitPeer(1);
    EXPECT_EQ(ScriptedPeer::connect(port), nullptr);
    newcomer->close();
    ASSERT_TRUE(layer.runUntil([&] { return server.count(MessageID::disconnected) == 2; }));
    auto last = connectPeer(layer, port);
    ASSERT_TRUE(last->send(ScriptedPeer::frame(82)));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(82) == 1; }));
    EXPECT_EQ(server.getProcessed(82)[0].senderID, 0);
    EXPECT_FALSE(younger->waitForClose(100ms));
}

// A peer's pings are answered a few a second however many it sends, and only the answer to a
// ping of ours is measured.
TEST(CommunicatorTest, PingsAreAnsweredAFewASecondAndOnlyTheAnswerToOurOwnIsMeasured)
{
    LoopbackLayer layer;
    auto peer = connectPeer(layer, layer.listen());
    RecordingServer& server = layer.server();
    const auto start = std::chrono::steady_clock::now();
    std::string pings;
    for (int index = 0; index < 200; ++index) {
        pings += ScriptedPeer::frame(MessageID::ping);
    }
    ASSERT_TRUE(peer->send(pings + ScriptedPeer::frame(MessageID::pingReply)));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(MessageID::pingReply) == 1; }));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::size_t answers = 0;
    for (std::string frame = peer->receiveFrame(200ms); !frame.empty(); frame = peer->receiveFrame(200ms)) {
        answers += frame == std::string("\x08\x00", 2) ? 1 : 0;
    }
    EXPECT_GE(answers, static_cast<std::size_t>(ferun::core::limits::pingAnswerBurst));
    EXPECT_LE(answers, static_cast<std::size_t>(ferun::core::limits::pingAnswerBurst +
                                                ferun::core::limits::pingAnswersPerSecond * seconds + 1));
    const auto lastPing = [&] {
        auto lock = server.lock();
        return server.getConnection(lock, 0)->getLastPing();
    };
    EXPECT_EQ(lastPing(), 0.0);

    server.ping();
    layer.frame();
    EXPECT_EQ(peer->receiveFrame(), std::string("\x07\x00", 2));
    ASSERT_TRUE(peer->send(ScriptedPeer::frame(MessageID::pingReply) + ScriptedPeer::frame(MessageID::pingReply)));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(MessageID::pingReply) == 3; }));
    EXPECT_GT(lastPing(), 0.0);
}

TEST(CommunicatorTest, PeerThatStopsReadingNeitherBlocksTheMainThreadNorStaysForEver)
{
    TCPSettings settings = LoopbackLayer::quietSettings();
    settings.writeWaitLimit = 200ms;
    settings.writeStallTimeout = 1s;
    LoopbackLayer layer(settings);
    LogCapture capture;
    auto peer = connectPeer(layer, layer.listen(), 4096);

    // Far more than the system buffers hold: the write cannot finish while the peer sleeps.
    for (int index = 0; index < 64; ++index) {
        layer.server().send(70, makeBody(std::string(256 * 1024, 'w')), 0);
    }
    const auto start = std::chrono::steady_clock::now();
    layer.server().flushAndWait();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_NE(ferun::test::getWarnings(capture).at(0).find("Writes still in flight after 0.2 s"), std::string::npos);

    ASSERT_TRUE(layer.runUntil([&] { return layer.server().count(MessageID::disconnected) == 1; }));
    EXPECT_TRUE(hasLine(capture, "the peer has taken no data for 1 s."));
    EXPECT_TRUE(peer->waitForClose());
}

// A flush that finds a write still in flight also writes what it framed behind that write before
// it returns: the last packet queued before a connection closes (a farewell) reaches the peer.
TEST(CommunicatorTest, FlushWritesTheFramesQueuedBehindAWriteInFlightBeforeItReturns)
{
    TCPSettings settings = LoopbackLayer::quietSettings();
    settings.writeWaitLimit = 20s;
    LoopbackLayer layer(settings);
    LogCapture capture;
    auto peer = connectPeer(layer, layer.listen(), 4096);
    RecordingServer& server = layer.server();
    // Far more than the system buffers hold: the write stays in flight until the peer reads.
    constexpr int bulkCount = 64;
    for (int index = 0; index < bulkCount; ++index) {
        server.send(70, makeBody(std::string(256 * 1024, 'w')), 0);
    }
    layer.frame();
    server.send(71, makeBody("farewell"), 0);
    const auto framedBehindWrite = [&] {
        auto lock = server.lock();
        Connection* connection = server.getConnection(lock, 0);
        return connection && connection->isWriteInFlight() && !connection->getFrontWriteBuffer().isEmpty();
    };
    // The peer starts reading once the flush has framed the farewell behind the write and waits.
    auto reading = std::async(std::launch::async, [&] {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!framedBehindWrite() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(1ms);
        }
        std::vector<std::string> frames;
        for (std::string frame = peer->receiveFrame(); !frame.empty(); frame = peer->receiveFrame()) {
            frames.push_back(frame.substr(0, 2) + (frame.size() > 64 ? std::string() : frame.substr(2)));
        }
        return frames;
    });
    server.flushAndWait();
    {
        auto lock = server.lock();
        Connection* connection = server.getConnection(lock, 0);
        EXPECT_TRUE(connection && !connection->isWriteInFlight() && connection->getFrontWriteBuffer().isEmpty());
    }
    server.stop();
    const std::vector<std::string> frames = reading.get();
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(bulkCount + 1));
    EXPECT_EQ(frames.front(), innerPacket(70, ""));
    EXPECT_EQ(frames.back(), innerPacket(71, "farewell"));
    EXPECT_TRUE(ferun::test::getWarnings(capture).empty());
}

// Memory for a peer that stops reading is bounded by size, long before the stall time-out: the
// peer past the limit is disconnected with a warning, one that reads the same traffic stays.
TEST(CommunicatorTest, PeerWithMoreThanTheQueueLimitWaitingIsDisconnectedAndAReadingOneStays)
{
    constexpr std::uint64_t limit = 1 << 20;
    constexpr std::size_t bodySize = 64 * 1024;
    static_assert(ferun::core::limits::maxQueuedBytesPerConnection > ferun::core::limits::maxClientFrameSize);
    TCPSettings settings = LoopbackLayer::quietSettings();
    settings.writeQueueLimit = limit;
    LoopbackLayer layer(settings);
    LogCapture capture;
    const std::uint16_t port = layer.listen();
    auto stalled = connectPeer(layer, port, 4096);
    auto reading = connectPeer(layer, port);
    const auto connected = layer.server().getProcessed(MessageID::connected);
    ASSERT_EQ(connected.size(), 2u);
    const std::int32_t stalledSlot = connected[0].senderID;
    const std::int32_t readingSlot = connected[1].senderID;

    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> readBytes{0};
    std::thread reader([&] {
        while (!stop) {
            readBytes += reading->receive(64 * 1024, 50ms).size();
        }
    });
    std::uint64_t sentFrames = 0;
    const bool dropped = layer.runUntil([&] {
        if (layer.server().count(MessageID::disconnected) > 0) {
            return true;
        }
        layer.server().send(70, makeBody(std::string(bodySize, 's')), stalledSlot);
        layer.server().send(70, makeBody(std::string(bodySize, 'r')), readingSlot);
        ++sentFrames;
        return false;
    });
    // The reader takes everything sent to it, and its connection stays up.
    EXPECT_TRUE(layer.runUntil([&] { return readBytes >= sentFrames * bodySize; }));
    stop = true;
    reader.join();
    ASSERT_TRUE(dropped);
    const auto disconnected = layer.server().getProcessed(MessageID::disconnected);
    ASSERT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(disconnected[0].senderID, stalledSlot);
    // Roughly the system's buffers and the limit went to the stalled peer, nothing near the time-out.
    EXPECT_LT(sentFrames * bodySize, 64u * limit);
    const std::vector<std::string> warnings = ferun::test::getWarnings(capture);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("[Server] 127.0.0.1:"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("bytes wait to be written, more than the limit of 1048576; the peer takes too little of "
                               "what is sent, disconnecting."),
              std::string::npos)
        << warnings[0];
    EXPECT_TRUE(stalled->waitForClose());
}

TEST(CommunicatorTest, ServerRefusesPeersBeyondItsLimitUntilASlotFreesUp)
{
    LoopbackLayer layer;
    const std::uint16_t port = layer.listen(2);
    auto first = connectPeer(layer, port);
    auto second = connectPeer(layer, port);
    EXPECT_EQ(ScriptedPeer::connect(port), nullptr);

    first->close();
    ASSERT_TRUE(layer.runUntil([&] { return layer.server().count(MessageID::disconnected) == 1; }));
    {
        auto lock = layer.server().lock();
        EXPECT_EQ(layer.server().getConnection(lock, 0), nullptr);
        EXPECT_TRUE(layer.server().isAcceptorOpen(lock));
    }
    auto third = connectPeer(layer, port);
    ASSERT_TRUE(third->send(ScriptedPeer::frame(80)));
    ASSERT_TRUE(layer.runUntil([&] { return layer.server().count(80) == 1; }));
    EXPECT_EQ(layer.server().getProcessed(80)[0].senderID, 0);
}

TEST(CommunicatorTest, AcceptThatFindsTheTableFullRefusesThePeerInsteadOfThrowing)
{
    LoopbackLayer layer;
    LogCapture capture;
    const std::uint16_t port = layer.listen(2);
    {
        // Relayed peers fill both slots while an accept is waiting.
        auto lock = layer.server().lock();
        for (int index = 0; index < 2; ++index) {
            auto relayed = std::make_shared<Connection>(layer.getTCP().getIOContext());
            relayed->setHasRelayedData(true);
            layer.server().addConnection(lock, relayed);
        }
    }
    auto peer = ScriptedPeer::connect(port);
    ASSERT_TRUE(peer);
    EXPECT_TRUE(peer->waitForClose());
    layer.runUntil([&] { return !ferun::test::getWarnings(capture).empty(); });
    const auto warnings = ferun::test::getWarnings(capture);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("[Server] No free connection ID: refusing 127.0.0.1:", 0), 0u) << warnings[0];
}

TEST(CommunicatorTest, DisconnectDropsUndeliveredPacketsAndReportsOneEvent)
{
    LoopbackLayer layer;
    ScriptedListener listener;
    layer.client().connectLocked(to(listener.getPort()));
    auto peer = listener.accept();
    ASSERT_TRUE(peer);
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(MessageID::connected) == 1; }));
    ASSERT_TRUE(peer->send(ScriptedPeer::frame(90) + ScriptedPeer::frame(91) + ScriptedPeer::frame(92)));
    ASSERT_TRUE(waitForReceived(layer.client(), 3));

    layer.client().disconnect(0);
    layer.frame();
    layer.frame();
    EXPECT_EQ(idsOf(layer.client().processed), (std::vector<std::uint16_t>{MessageID::connected, MessageID::disconnected}));
    auto lock = layer.client().lock();
    EXPECT_EQ(layer.client().getConnection(lock, 0), nullptr);
    lock.unlock();
    EXPECT_TRUE(peer->waitForClose());
}

TEST(CommunicatorTest, PacketsOfAConnectionReplacedDuringTheReceiveStepAreNotHandedOver)
{
    LoopbackLayer layer;
    ScriptedListener first;
    ScriptedListener second;
    layer.client().connectLocked(to(first.getPort()));
    auto host = first.accept();
    ASSERT_TRUE(host);
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(MessageID::connected) == 1; }));
    ASSERT_TRUE(host->send(ScriptedPeer::frame(90) + ScriptedPeer::frame(91) + ScriptedPeer::frame(92)));
    ASSERT_TRUE(waitForReceived(layer.client(), 3));

    // The game connects slot 0 elsewhere while it handles the first packet: the other two came
    // from the connection that is gone, not from the slot's new one.
    layer.client().hook = [&](ferun::network::Packet& packet) {
        if (packet.getID() == 90) {
            layer.client().connectLocked(to(second.getPort()));
        }
    };
    layer.frame();
    EXPECT_EQ(trafficIDs(layer.client()), (std::vector<std::uint16_t>{90}));
}

TEST(CommunicatorTest, LostConnectionLeavesItsSlotWhenItsLastPacketIsTaken)
{
    LoopbackLayer layer;
    LogCapture capture;
    auto peer = connectPeer(layer, layer.listen());
    ASSERT_TRUE(peer->send(ScriptedPeer::frame(95) + ScriptedPeer::frame(96)));
    peer->close();
    ASSERT_TRUE(waitForReceived(layer.server(), 3));
    Communicator& server = layer.server();
    for (const std::uint16_t id : {95, 96, 4}) {
        {
            auto lock = server.lock();
            EXPECT_NE(server.getConnection(lock, 0), nullptr);
        }
        layer.budget.reset();
        EXPECT_EQ(server.getPacket(-1).getID(), id);
    }
    auto lock = server.lock();
    EXPECT_EQ(server.getConnection(lock, 0), nullptr);
    std::vector<std::string> counts;
    for (const std::string& line : capture.getLines()) {
        const auto at = line.find(" packets remaining.");
        if (at != std::string::npos) {
            counts.push_back(line.substr(line.rfind(' ', at - 1) + 1, at - line.rfind(' ', at - 1) - 1));
        }
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"2", "1", "0"}));
}

TEST(CommunicatorTest, AutomaticReconnectWaitsLongerAfterEveryFailureAndThenWritesAgain)
{
    TCPSettings settings = LoopbackLayer::quietSettings();
    settings.reconnectStep = 150ms;
    LoopbackLayer layer(settings);
    auto listener = std::make_unique<ScriptedListener>();
    const std::uint16_t port = listener->getPort();
    layer.client().connectLocked(to(port, 0, true));
    auto peer = listener->accept();
    ASSERT_TRUE(peer);
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(MessageID::connected) == 1; }));

    // The peer and its listener go: the first reconnect follows at once and is refused, then
    // the waits grow by a step each.
    listener.reset();
    peer.reset();
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(MessageID::disconnected) >= 4; }));
    const auto losses = layer.client().getDisconnectTimes();
    ASSERT_GE(losses.size(), 4u);
    // Timers never fire early; the slack covers a busy machine's late connect attempts.
    EXPECT_GE(losses[2] - losses[1], 150ms - 50ms);
    EXPECT_GE(losses[3] - losses[2], 300ms - 50ms);
    {
        auto lock = layer.client().lock();
        ASSERT_NE(layer.client().getConnection(lock, 0), nullptr);
        EXPECT_TRUE(layer.client().getConnection(lock, 0)->isAutoReconnect());
    }

    ScriptedListener back(16, port);
    auto again = back.accept();
    ASSERT_TRUE(again);
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(MessageID::connected) == 2; }));
    layer.client().send(97, makeBody("again"), 0);
    EXPECT_EQ(receiveFrame(layer, *again), std::string("\x61\x00", 2) + "again");
}

TEST(CommunicatorTest, FailedConnectReportsOneDisconnectedEventAndNoConnectedOne)
{
    LoopbackLayer layer;
    layer.client().connectLocked(to(ferun::test::findClosedPort()));
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(MessageID::disconnected) == 1; }));
    layer.runUntil([] { return false; }, 100ms);
    EXPECT_EQ(idsOf(layer.client().processed), (std::vector<std::uint16_t>{MessageID::disconnected}));
    EXPECT_EQ(layer.client().processed[0].senderID, 0);
}

TEST(CommunicatorTest, AHostNameWithSeveralAddressesTriesEachInTurnUntilOneTakesTheConnection)
{
    // The server listens on 127.0.0.1 alone: the same port on 127.0.0.2 and 127.0.0.3 refuses.
    struct Case {
        std::vector<std::string> addresses;
        bool connects;
    };
    for (const Case& entry : {Case{{"127.0.0.2", "127.0.0.1"}, true}, Case{{"127.0.0.1", "127.0.0.2"}, true},
                              Case{{"127.0.0.3", "127.0.0.2", "127.0.0.1"}, true},
                              Case{{"127.0.0.2", "127.0.0.3"}, false}, Case{{}, false}}) {
        SCOPED_TRACE(::testing::PrintToString(entry.addresses));
        NamedHostFactory factory;
        LoopbackLayer layer(LoopbackLayer::quietSettings(), &factory);
        LogCapture capture;
        auto& client = static_cast<NamedHostClient&>(layer.client());
        client.name = "two.hosts.test";
        client.addresses = entry.addresses;
        const std::uint16_t port = layer.listen();
        ConnectParameters parameters = to(port);
        parameters.host = client.name;
        client.connectLocked(parameters);
        ASSERT_TRUE(layer.runUntil(
            [&] { return client.count(MessageID::connected) + client.count(MessageID::disconnected) > 0; }));
        layer.runUntil([] { return false; }, 100ms);
        EXPECT_EQ(idsOf(client.processed), (std::vector<std::uint16_t>{entry.connects ? MessageID::connected
                                                                                    : MessageID::disconnected}));
        EXPECT_EQ(layer.server().count(MessageID::connected), entry.connects ? 1u : 0u);
        // One connect for all the addresses, under the name asked for.
        const std::string connectingLine = "[Client] Connecting to two.hosts.test:" + std::to_string(port) + ", ";
        std::size_t connecting = 0;
        for (const std::string& line : capture.getLines()) {
            connecting += line.find(connectingLine) != std::string::npos;
        }
        EXPECT_EQ(connecting, 1u);
        if (entry.connects) {
            auto lock = client.lock();
            const Connection* connection = client.getConnection(lock, 0);
            ASSERT_NE(connection, nullptr);
            EXPECT_EQ(connection->getRemoteAddress(), "two.hosts.test");
            EXPECT_EQ(connection->getLocalAddress(), "127.0.0.1");
        }
    }
}

TEST(CommunicatorTest, ConnectThatHangsEndsAtTheConnectDeadline)
{
    TCPSettings settings = LoopbackLayer::quietSettings();
    settings.connectTimeout = 300ms;
    LoopbackLayer layer(settings);
    LogCapture capture;
    // A listener that never accepts, with its queue filled: further handshakes go unanswered.
    ScriptedListener listener(0);
    std::vector<int> fillers;
    for (int index = 0; index < 3; ++index) {
        fillers.push_back(connectWithoutWaiting(listener.getPort()));
    }
    std::this_thread::sleep_for(50ms);
    layer.client().connectLocked(to(listener.getPort()));
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(MessageID::disconnected) == 1; }));
    EXPECT_EQ(layer.client().count(MessageID::connected), 0u);
    EXPECT_TRUE(hasLine(capture, ": Debug: TIMEOUT: 0"));
    for (const int filler : fillers) {
        ::close(filler);
    }
}

TEST(CommunicatorTest, StopClosesEveryConnectionWithoutEventsForTheGame)
{
    LoopbackLayer layer;
    const std::uint16_t port = layer.listen();
    auto first = connectPeer(layer, port);
    auto second = connectPeer(layer, port);
    layer.server().stop();
    EXPECT_TRUE(first->waitForClose());
    EXPECT_TRUE(second->waitForClose());
    layer.runUntil([] { return false; }, 100ms);
    EXPECT_EQ(layer.server().count(MessageID::disconnected), 0u);
    EXPECT_EQ(ScriptedPeer::connect(port), nullptr);
}

TEST(CommunicatorTest, ListenFailureIsLoggedAndLeavesNoListeningLine)
{
    LoopbackLayer layer;
    LogCapture capture;
    // An address of the documentation range: it belongs to no interface of this machine.
    layer.server().listenLocked("192.0.2.1", 0, 4);
    const auto warnings = ferun::test::getWarnings(capture);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("bind: ", 0), 0u) << warnings[0];
    EXPECT_FALSE(hasLine(capture, "Listening on"));

    LogCapture second;
    const std::uint16_t port = layer.listen(4);
    EXPECT_TRUE(hasLine(second, "Listening on 127.0.0.1:" + std::to_string(port) + " for up to 4 clients."));
}

TEST(CommunicatorTest, DumpsNameTheHostAskedForAndThePeerOfAnAcceptedSocket)
{
    LoopbackLayer layer;
    LogCapture capture;
    const std::uint16_t port = layer.listen();
    ConnectParameters parameters = to(port);
    parameters.host = "localhost";
    layer.client().connectLocked(parameters);
    ASSERT_TRUE(layer.runUntil([&] { return layer.server().count(MessageID::connected) == 1; }));
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(MessageID::connected) == 1; }));
    std::uint16_t clientPort = 0;
    {
        auto lock = layer.client().lock();
        const Connection* connection = layer.client().getConnection(lock, 0);
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->getRemoteAddress(), "localhost");
        clientPort = connection->getLocalPort();
    }
    EXPECT_TRUE(hasLine(capture, "[Client] Connected to localhost:" + std::to_string(port) + ", remotePrivateAddress: "));
    EXPECT_TRUE(hasLine(capture, "[Server] Connected to 127.0.0.1:" + std::to_string(clientPort) +
                                     ", remotePrivateAddress: :0, localAddress: 127.0.0.1:" + std::to_string(port) +
                                     ", connectionID: 0, connectionIDOnRelay: -1, hasRelayedData: 0, autoReconnect: 0, "
                                     "connectAttempts: 0."));
}

TEST(CommunicatorTest, LargePacketsTravelWholeToEveryPeer)
{
    LoopbackLayer layer;
    const std::uint16_t port = layer.listen();
    auto first = connectPeer(layer, port);
    auto second = connectPeer(layer, port);
    std::string body(5 << 20, '\0');
    for (std::size_t index = 0; index < body.size(); ++index) {
        body[index] = static_cast<char>(index % 253);
    }
    layer.server().send(110, makeBody(body), -1);
    const std::string expected = std::string("\x6e\x00", 2) + body;
    EXPECT_TRUE(receiveFrame(layer, *first) == expected);
    EXPECT_TRUE(receiveFrame(layer, *second) == expected);

    // And back: a client takes a frame larger than a server would.
    ScriptedListener listener;
    layer.client().connectLocked(to(listener.getPort()));
    auto host = listener.accept();
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->send(ScriptedPeer::frame(111, body)));
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(111) == 1; }));
    EXPECT_TRUE(layer.client().getProcessed(111)[0].body == body);
}

// One packet's bytes shared by several connections: each peer reads the frame the packet would
// have made on its own, small or large, in order with the packets around it; the bytes are not
// taken from the caller, who may send them again.
TEST(CommunicatorTest, ASharedPacketReachesEachPeerAsItsOwnFrame)
{
    LoopbackLayer layer;
    const std::uint16_t port = layer.listen();
    auto first = connectPeer(layer, port);
    auto second = connectPeer(layer, port);
    std::string large(3 << 20, '\0');
    for (std::size_t index = 0; index < large.size(); ++index) {
        large[index] = static_cast<char>(index % 251);
    }
    const auto share = [](std::uint16_t id, const std::string& body) {
        return Communicator::share(ferun::network::Packet(id, makeBody(body), -1, -1));
    };
    const Communicator::SharedPacket small = share(120, "small");
    const Communicator::SharedPacket big = share(121, large);
    EXPECT_EQ(Communicator::share(ferun::network::Packet()), nullptr);
    for (const std::int32_t slot : {0, 1}) {
        layer.server().send(small, slot);
        layer.server().send(122, makeBody("own"), slot);
        layer.server().send(big, slot);
    }
    layer.server().send(small, 1);
    for (ScriptedPeer* peer : {first.get(), second.get()}) {
        EXPECT_EQ(receiveFrame(layer, *peer), std::string("\x78\x00small", 7));
        EXPECT_EQ(receiveFrame(layer, *peer), std::string("\x7a\x00own", 5));
        EXPECT_TRUE(receiveFrame(layer, *peer) == std::string("\x79\x00", 2) + large);
    }
    EXPECT_EQ(receiveFrame(layer, *second), std::string("\x78\x00small", 7));
    EXPECT_EQ(small.use_count(), 1);
    EXPECT_EQ(big.use_count(), 1);
}

// The game ends a connection after its last packet: the peer reads it before the close, and
// nothing the peer sends after the request reaches the game. A peer that has stopped reading
// goes at the write-wait limit without holding the frame that asked.
TEST(CommunicatorTest, ConnectionEndedAfterItsWritesGetsItsLastPacketAndAStalledOneGoesAtTheLimit)
{
    TCPSettings settings = LoopbackLayer::quietSettings();
    settings.writeWaitLimit = 300ms;
    LoopbackLayer layer(settings);
    LogCapture capture;
    const std::uint16_t port = layer.listen();
    auto reading = connectPeer(layer, port);
    auto stalled = connectPeer(layer, port, 4096);
    const auto connected = layer.server().getProcessed(MessageID::connected);
    ASSERT_EQ(connected.size(), 2u);
    const std::int32_t readingSlot = connected[0].senderID;
    const std::int32_t stalledSlot = connected[1].senderID;

    ASSERT_TRUE(reading->send(ScriptedPeer::frame(95)));
    ASSERT_TRUE(waitForReceived(layer.server(), 1));
    layer.server().send(96, makeBody("bye"), readingSlot);
    layer.server().disconnectAfterWrites(readingSlot);
    EXPECT_EQ(receiveFrame(layer, *reading), std::string("\x60\x00" "bye", 5));
    EXPECT_TRUE(reading->waitForClose());

    for (int index = 0; index < 32; ++index) {
        layer.server().send(97, makeBody(std::string(256 * 1024, 's')), stalledSlot);
    }
    layer.frame();
    const auto start = std::chrono::steady_clock::now();
    layer.server().disconnectAfterWrites(stalledSlot);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 250ms);
    ASSERT_TRUE(layer.runUntil([&] { return layer.server().count(MessageID::disconnected) == 2; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(layer.server().count(95), 0u);
    const auto disconnected = layer.server().getProcessed(MessageID::disconnected);
    EXPECT_EQ(disconnected[0].senderID, readingSlot);
    EXPECT_EQ(disconnected[1].senderID, stalledSlot);
    EXPECT_TRUE(hasLine(capture, "the last packets were not taken within 0.3 s."));
    EXPECT_TRUE(stalled->waitForClose());
}

TEST(CommunicatorTest, RelayedTrafficTravelsInRelayFramesOverTheMasterServerLink)
{
    LoopbackLayer layer;
    ScriptedListener masterServer;
    layer.client().connectLocked(to(masterServer.getPort(), 1));
    auto master = masterServer.accept();
    ASSERT_TRUE(master);
    ASSERT_TRUE(layer.runUntil([&] { return layer.client().count(MessageID::connected) == 1; }));
    {
        auto lock = layer.client().lock();
        const std::shared_ptr<Connection> link = layer.client().getSharedConnection(lock, 1);
        link->setMasterServerLink(true);
        // The facilitator keeps the link (the announcement sets it in the game).
        layer.getTCP().getFacilitator().setMasterServerConnection(link);
    }
    std::shared_ptr<Connection> relayed = std::make_shared<Connection>(layer.getTCP().getIOContext());
    relayed->setHasRelayedData(true);
    relayed->setConnectionIDOnRelay(7);
    layer.server().addConnectionLocked(relayed);

    // The server's relay frame goes into the client's link; the client writes it.
    layer.server().send(25, makeBody("xyz"), 0);
    EXPECT_EQ(receiveFrame(layer, *master), std::string("\x12\x00\x07\x00\x00\x00\x19\x00xyz", 11));

    // A join that prefers the relay asks the master server for a session.
    ConnectParameters parameters = to(ferun::test::findClosedPort(), 0);
    parameters.preferRelay = true;
    parameters.connectionIDOnRelay = 12;
    layer.client().connectLocked(parameters);
    EXPECT_EQ(receiveFrame(layer, *master), std::string("\x15\x00\x0c\x00\x00\x00", 6));

    // Losing the link ends every relayed connection, of the client and of the server.
    master->close();
    // The facilitator lets go of the link once the relayed connections have gone.
    ASSERT_TRUE(layer.runUntil([&] {
        return layer.server().count(MessageID::disconnected) == 1 &&
               layer.getTCP().getFacilitator().getMasterServerConnection() == nullptr;
    }));
    EXPECT_EQ(layer.server().getProcessed(MessageID::disconnected)[0].senderID, 0);
}

TEST(CommunicatorTest, AnnouncementTellsTheMasterServerTheLinksOwnEndpoint)
{
    MasterServer master;
    LoopbackLayer layer;
    EXPECT_EQ(layer.getTCP().getFacilitator().getMasterServerConnection(), nullptr);
    linkUp(layer, master);
    std::shared_ptr<Connection> link;
    {
        auto lock = layer.client().lock();
        link = layer.client().getSharedConnection(lock, Client::masterServerSlot);
        EXPECT_TRUE(link->isMasterServerLink());
    }
    EXPECT_EQ(layer.getTCP().getFacilitator().getMasterServerConnection(), link);
    const std::uint16_t port = link->getLocalPort();
    const auto announcements = master.getMessages(MessageID::announce);
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0].body, std::string("127.0.0.1\0", 10) + std::string(reinterpret_cast<const char*>(&port), 2));
    const auto seen = master.findLink(port);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->privateHost, "127.0.0.1");
    EXPECT_EQ(seen->privatePort, port);

    // A slot without a connected link takes the facilitator's link away, and announces nothing.
    layer.client().announceToMasterServer(7);
    layer.frame();
    EXPECT_EQ(layer.getTCP().getFacilitator().getMasterServerConnection(), nullptr);
    EXPECT_EQ(master.count(MessageID::announce), 1u);
}

TEST(CommunicatorTest, MasterServerMessagesAreTakenFromTheLinkAlone)
{
    MasterServer master;
    LogCapture capture;
    LoopbackLayer layer;
    const std::int32_t link = linkUp(layer, master);
    const std::uint16_t port = layer.listen();
    auto impostor = connectPeer(layer, port);
    RecordingServer& server = layer.server();

    // A player of the game server poses as the master server: a relayed player arriving, relay
    // data, a punch, its cancel, the end of a session. Nothing of it takes effect.
    ASSERT_TRUE(impostor->send(ScriptedPeer::frame(MessageID::relaySessionEstablished, established("10.0.0.9", 9, 9)) +
                               ScriptedPeer::frame(MessageID::punchHoleStart, std::string("127.0.0.1\0\x01\x02", 12) +
                                                                                  std::string("127.0.0.1\0\x01\x02\x05\x01", 14)) +
                               ScriptedPeer::frame(MessageID::punchHoleCancel) + ScriptedPeer::frame(50)));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(50) == 1; }));
    EXPECT_EQ(server.count(MessageID::connected), 1u);
    EXPECT_FALSE(layer.getTCP().getFacilitator().isPunching());

    // The real master server brings a relayed player; the impostor can neither speak for it nor
    // end it.
    master.send(link, MessageID::relaySessionEstablished, established("10.0.0.9", 9, 9));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(MessageID::connected) == 2; }));
    const std::int32_t relayed = server.getProcessed(MessageID::connected)[1].senderID;
    ASSERT_TRUE(impostor->send(ScriptedPeer::frame(MessageID::relayData, relayIDBytes(9) + innerPacket(51, "forged")) +
                               ScriptedPeer::frame(MessageID::relaySessionEnd, relayIDBytes(9)) + ScriptedPeer::frame(52)));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(52) == 1; }));
    master.send(link, MessageID::relayData, relayIDBytes(9) + innerPacket(51, "genuine"));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(51) == 1; }));
    EXPECT_EQ(server.getProcessed(51)[0].body, "genuine");
    EXPECT_EQ(server.getProcessed(51)[0].senderID, relayed);
    EXPECT_EQ(server.count(MessageID::disconnected), 0u);

    // One line for the impostor, however much it sends.
    std::vector<std::string> dropped;
    for (const std::string& line : capture.getLines()) {
        if (line.find("only the master server sends it.") != std::string::npos) {
            dropped.push_back(line);
        }
    }
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].rfind("[Server] Dropped message 20 (", 0), 0u) << dropped[0];
    EXPECT_TRUE(ferun::test::getWarnings(capture).empty());
}

TEST(CommunicatorTest, RelaySessionsAtTheEdges)
{
    MasterServer master;
    LogCapture capture;
    LoopbackLayer layer;
    const std::int32_t link = linkUp(layer, master);
    RecordingServer& server = layer.server();
    const auto endsSent = [&] {
        std::vector<std::string> bodies;
        for (const auto& message : master.getMessages(MessageID::relaySessionEnd)) {
            bodies.push_back(message.body);
        }
        return bodies;
    };

    // A player arrives through the relay while nothing is hosted here: the session is ended.
    master.send(link, MessageID::relaySessionEstablished, established("10.0.0.5", 4000, 17));
    ASSERT_TRUE(layer.runUntil([&] { return endsSent().size() == 1; }));
    EXPECT_EQ(endsSent()[0], relayIDBytes(17));
    EXPECT_EQ(server.count(MessageID::connected), 0u);

    // Hosting with every slot taken: refused the same way, with a warning.
    auto peer = connectPeer(layer, layer.listen(1));
    master.send(link, MessageID::relaySessionEstablished, established("10.0.0.5", 4000, 18));
    ASSERT_TRUE(layer.runUntil([&] { return endsSent().size() == 2; }));
    EXPECT_EQ(endsSent()[1], relayIDBytes(18));
    const auto warnings = ferun::test::getWarnings(capture);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("[Server] No free connection ID: refusing 10.0.0.5:4000", 0), 0u) << warnings[0];
    peer->close();
    ASSERT_TRUE(layer.runUntil([&] { return server.count(MessageID::disconnected) == 1; }));

    // With room the player comes in; relay data for it is its traffic, relay data for no one
    // (an unknown id, the id that means none, a frame too short for an id) goes nowhere.
    master.send(link, MessageID::relaySessionEstablished, established("10.0.0.5", 4000, 19));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(MessageID::connected) == 2; }));
    master.send(link, MessageID::relayData, relayIDBytes(77) + innerPacket(41, "a"));
    master.send(link, MessageID::relayData, relayIDBytes(-1) + innerPacket(42, "b"));
    master.send(link, MessageID::relayData, relayIDBytes(65535) + innerPacket(42, "c"));
    master.send(link, MessageID::relayData, std::string("\x13\x00", 2));
    master.send(link, MessageID::relayData, relayIDBytes(19) + innerPacket(40, "d"));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(40) == 1; }));
    EXPECT_EQ(server.count(41) + server.count(42), 0u);

    // The master server ends the session: the player leaves, and the end is confirmed.
    master.send(link, MessageID::relaySessionEnd, relayIDBytes(19));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(MessageID::disconnected) == 2 && endsSent().size() == 3; }));
    EXPECT_EQ(endsSent()[2], relayIDBytes(19));

    // A cancel while nothing is punched, and an introduction too short to read, change nothing.
    master.send(link, MessageID::punchHoleCancel);
    master.send(link, MessageID::punchHoleStart, std::string("127.0.0.1\0\x01", 11));
    master.send(link, MessageID::relaySessionEstablished, established("10.0.0.5", 4000, 20));
    ASSERT_TRUE(layer.runUntil([&] { return server.count(MessageID::connected) == 3; }));
    EXPECT_FALSE(layer.getTCP().getFacilitator().isPunching());
    EXPECT_EQ(layer.client().count(MessageID::disconnected), 0u);
}

TEST(CommunicatorTest, PacketsWaitInTheQueueWhileDispatchingIsOffAndComeInOrderAfterwards)
{
    LoopbackLayer layer;
    const std::uint16_t port = layer.listen();
    layer.client().connectLocked(to(port));
    ASSERT_TRUE(layer.runUntil([&] {
        return layer.client().count(MessageID::connected) == 1 && layer.server().count(MessageID::connected) == 1;
    }));
    {
        Communicator::Lock lock = layer.server().lock();
        layer.server().setDispatching(lock, false);
        EXPECT_FALSE(layer.server().isDispatching(lock));
    }
    for (int index = 0; index < 3; ++index) {
        layer.client().send(static_cast<std::uint16_t>(200 + index), makeBody(std::to_string(index)), 0);
    }
    layer.frame();
    ASSERT_TRUE(waitForReceived(layer.server(), 3));
    for (int frames = 0; frames < 5; ++frames) {
        layer.frame();
    }
    EXPECT_TRUE(trafficIDs(layer.server()).empty());
    EXPECT_EQ(receivedCount(layer.server()), 3u);
    {
        Communicator::Lock lock = layer.server().lock();
        layer.server().setDispatching(lock, true);
    }
    ASSERT_TRUE(layer.runUntil([&] { return trafficIDs(layer.server()).size() == 3; }));
    EXPECT_EQ(trafficIDs(layer.server()), (std::vector<std::uint16_t>{200, 201, 202}));
}
