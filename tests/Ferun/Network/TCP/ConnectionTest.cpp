#include "Ferun/Network/TCP/Connection.h"

#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"
#include "Support/LoopbackLayer.h"

#include <gtest/gtest.h>

using ferun::network::tcp::Connection;
using ferun::test::LogCapture;
using ferun::test::LoopbackLayer;

TEST(ConnectionTest, NewConnectionDumpsItsDefaults)
{
    LoopbackLayer layer;
    const Connection connection(layer.getTCP().getIOContext());
    EXPECT_EQ(connection.toString(), ":0, remotePrivateAddress: :0, localAddress: :0, connectionID: -1, "
                                     "connectionIDOnRelay: -1, hasRelayedData: 0, autoReconnect: 0, connectAttempts: 0");
    EXPECT_EQ(connection.getState(), Connection::State::DISCONNECTED);
    EXPECT_TRUE(connection.isDeliverable());
}

TEST(ConnectionTest, PingIsAMovingAverageWeightingTheNewestReplyByAQuarter)
{
    LoopbackLayer layer;
    Connection connection(layer.getTCP().getIOContext());
    connection.updatePing(0.2);
    EXPECT_DOUBLE_EQ(connection.getLastPing(), 0.2);
    EXPECT_DOUBLE_EQ(connection.getPing(), 0.05);
    connection.updatePing(0.2);
    EXPECT_DOUBLE_EQ(connection.getPing(), 0.0875);
    // The stopwatch form measures the time since the ping was framed.
    connection.resetPingTimer();
    connection.updatePing();
    EXPECT_GE(connection.getLastPing(), 0.0);
    EXPECT_LT(connection.getLastPing(), 60.0);
}

TEST(ConnectionTest, SocketSetUpFailuresAreLoggedNotThrown)
{
    LoopbackLayer layer;
    LogCapture capture;
    Connection connection(layer.getTCP().getIOContext());
    connection.closeSocket();
    EXPECT_TRUE(ferun::test::getWarnings(capture).empty());

    connection.openSocket();
    connection.bind("not an address", 0);
    const auto warnings = ferun::test::getWarnings(capture);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("make_address"), std::string::npos) << warnings[0];
    // The socket is open and unbound: its local end is still unknown.
    EXPECT_EQ(connection.getLocalPort(), 0);

    connection.bind("127.0.0.1", 0);
    EXPECT_EQ(connection.getLocalAddress(), "127.0.0.1");
    EXPECT_NE(connection.getLocalPort(), 0);
    connection.closeSocket();
    EXPECT_EQ(connection.getLocalAddress(), "");
    EXPECT_EQ(ferun::test::getWarnings(capture).size(), 1u);
}

TEST(ConnectionTest, AskedForHostIsReportedOverThePeerAddress)
{
    LoopbackLayer layer;
    Connection connection(layer.getTCP().getIOContext());
    connection.setRemoteHost("localhost");
    connection.setRemotePort(6120);
    EXPECT_EQ(connection.getRemoteAddress(), "localhost");
    EXPECT_EQ(connection.getRemotePort(), 6120);
    EXPECT_EQ(connection.toString().rfind("localhost:6120, ", 0), 0u);
}
