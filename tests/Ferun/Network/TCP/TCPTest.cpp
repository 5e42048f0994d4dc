#include "Ferun/Network/TCP/TCP.h"

#include "Ferun/Core/Random.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/TCP/PortMapper.h"
#include "Support/LoopbackLayer.h"
#include "Support/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using ferun::network::MessageID;
using ferun::network::tcp::ConnectParameters;
using ferun::network::tcp::Connection;
using ferun::network::tcp::TCPSettings;
using ferun::test::LoopbackLayer;
using ferun::test::ScriptedListener;
using ferun::test::ScriptedPeer;
using namespace std::chrono_literals;

namespace {

ConnectParameters endpointTo(std::uint16_t port)
{
    ConnectParameters parameters;
    parameters.host = "127.0.0.1";
    parameters.port = port;
    return parameters;
}

class RecordingPortMapper : public ferun::network::tcp::PortMapper {
public:
    void addPortMapping(std::uint16_t port) override { calls.push_back("add " + std::to_string(port)); }
    void deletePortMapping(std::uint16_t port) override { calls.push_back("delete " + std::to_string(port)); }

    std::vector<std::string> calls;
};

} // namespace

TEST(TCPTest, ClientAndServerPingTheirConnectionsAndMeasureTheRoundTrip)
{
    TCPSettings settings = LoopbackLayer::quietSettings();
    settings.pingInterval = 50ms;
    LoopbackLayer layer(settings);
    layer.client().connectLocked(endpointTo(layer.listen()));
    const auto ping = [&](ferun::network::tcp::Communicator& communicator) {
        auto lock = communicator.lock();
        const Connection* connection = communicator.getConnection(lock, 0);
        return connection ? connection->getPing() : 0.0;
    };
    ASSERT_TRUE(layer.runUntil([&] {
        return layer.client().count(MessageID::ping) >= 3 && layer.server().count(MessageID::ping) >= 3 &&
               ping(layer.client()) > 0.0 && ping(layer.server()) > 0.0;
    }));
    // Every ping is answered from the connection it came from.
    for (const auto& packet : layer.server().getProcessed(MessageID::pingReply)) {
        EXPECT_EQ(packet.senderID, 0);
        EXPECT_TRUE(packet.body.empty());
    }
}

TEST(TCPTest, QueuedPacketsLeaveAtTheSendStep)
{
    LoopbackLayer layer;
    const std::uint16_t port = layer.listen();
    auto peer = ScriptedPeer::connect(port);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(layer.runUntil([&] { return layer.server().count(MessageID::connected) == 1; }));

    layer.server().send(120, ferun::core::Packet(), 0);
    layer.server().send(121, ferun::core::Packet(), 0);
    layer.getTCP().update();
    EXPECT_EQ(peer->receive(1, 50ms), "");
    layer.getTCP().flush();
    // Both packets of the frame leave together.
    EXPECT_EQ(peer->receive(12), ScriptedPeer::frame(120) + ScriptedPeer::frame(121));
}

TEST(TCPTest, SimulatedHighLatencyPausesReceivingAndSendingAtRandom)
{
    TCPSettings settings = LoopbackLayer::quietSettings();
    settings.simulateHighNetworkLatency = true;
    LoopbackLayer layer(settings);
    const std::uint16_t port = layer.listen();
    auto peer = ScriptedPeer::connect(port);
    ASSERT_TRUE(peer);

    // The pauses are drawn on the main thread: with a seed they are known in advance.
    ferun::core::Random::seed(4);
    const double receivePause = ferun::core::Random::getReal(0.0, 0.5);
    const double sendPause = ferun::core::Random::getReal(0.0, 0.5);
    ASSERT_GT(receivePause, 0.2);
    ASSERT_GT(sendPause, 0.2);
    ferun::core::Random::seed(4);

    // The first frame receives and sends at once (the Connected event is waiting for it).
    for (int attempt = 0; attempt < 20000; ++attempt) {
        auto lock = layer.server().lock();
        if (layer.server().getReceivedCount(lock) == 1) {
            break;
        }
        lock.unlock();
        std::this_thread::sleep_for(1ms);
    }
    layer.frame();
    ASSERT_EQ(layer.server().count(MessageID::connected), 1u);
    const auto firstSteps = std::chrono::steady_clock::now();
    layer.server().send(130, ferun::core::Packet(), 0);
    ASSERT_TRUE(peer->send(ScriptedPeer::frame(131)));
    std::chrono::steady_clock::time_point sent;
    ASSERT_TRUE(layer.runUntil([&] {
        if (sent == std::chrono::steady_clock::time_point() && peer->receive(6, 0ms).size() == 6) {
            sent = std::chrono::steady_clock::now();
        }
        return sent != std::chrono::steady_clock::time_point() && layer.server().count(131) == 1;
    }));
    const auto received = std::chrono::steady_clock::now();
    EXPECT_GE(std::chrono::duration<double>(received - firstSteps).count(), receivePause - 0.05);
    EXPECT_GE(std::chrono::duration<double>(sent - firstSteps).count(), sendPause - 0.05);
}

TEST(TCPTest, ListeningAsksForAPortMappingAndStoppingRemovesIt)
{
    LoopbackLayer layer;
    RecordingPortMapper mapper;
    layer.getTCP().setPortMapper(&mapper);
    const std::uint16_t port = layer.listen();
    layer.server().stop();
    layer.getTCP().setPortMapper(nullptr);
    EXPECT_EQ(mapper.calls, (std::vector<std::string>{"add " + std::to_string(port), "delete " + std::to_string(port)}));
}

TEST(TCPTest, DestroyingTheLayerClosesEveryOpenConnection)
{
    LoopbackLayer layer;
    ScriptedListener listener;
    layer.client().connectLocked(endpointTo(listener.getPort()));
    auto host = listener.accept();
    auto player = ScriptedPeer::connect(layer.listen());
    ASSERT_TRUE(host);
    ASSERT_TRUE(player);
    ASSERT_TRUE(layer.runUntil([&] {
        return layer.client().count(MessageID::connected) == 1 && layer.server().count(MessageID::connected) == 1;
    }));
    layer.client().send(140, ferun::core::Packet(), 0);
    layer.destroy();
    EXPECT_TRUE(host->waitForClose());
    EXPECT_TRUE(player->waitForClose());
}
