#include "Ferun/Network/ServersMessage.h"

#include "Ferun/Core/Packet.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <string>

using ferun::core::Packet;
using ferun::core::Version;
using ferun::network::ServerInfoMessage;
using ferun::network::ServersMessage;
using ferun::test::LogCapture;

namespace {

ServerInfoMessage makeServer(const std::string& name, const std::string& version)
{
    ServerInfoMessage server;
    server.name = name;
    server.address = "192.168.1." + std::to_string(name.size());
    server.playerNames = {name + " host"};
    server.version = Version(version, "", "b", "r", "n");
    server.activeMods = {"Mod"};
    return server;
}

std::string serversBytesOf(const ServersMessage& message)
{
    Packet packet;
    message.serialize(packet);
    return std::string(packet.getData().begin(), packet.getData().end());
}

Packet serversPacketOf(const std::string& bytes)
{
    Packet packet;
    packet.encodeData(bytes.data(), bytes.size());
    return packet;
}

std::string countField(std::uint32_t count) { return std::string(reinterpret_cast<const char*>(&count), 4); }

} // namespace

TEST(ServersMessageTest, ListOfMixedVersionsRoundTripsByteForByte)
{
    ServersMessage message;
    message.servers = {makeServer("Old", "1.5.2"), makeServer("Newer", "1.5.3"), makeServer("Newest", "1.14.2")};
    const std::string bytes = serversBytesOf(message);
    EXPECT_EQ(bytes.substr(0, 4), countField(3));

    Packet packet = serversPacketOf(bytes);
    ServersMessage read;
    read.servers = {makeServer("Stale", "1.0")};
    read.deserialize(packet);
    ASSERT_EQ(read.servers.size(), 3u);
    EXPECT_EQ(read.servers[0].name, "Old");
    EXPECT_TRUE(read.servers[0].activeMods.empty());
    EXPECT_EQ(read.servers[2].activeMods, (std::vector<std::string>{"Mod"}));
    EXPECT_EQ(serversBytesOf(read), bytes);

    // An empty list empties the receiver's.
    Packet empty = serversPacketOf(countField(0));
    read.deserialize(empty);
    EXPECT_TRUE(read.servers.empty());
}

TEST(ServersMessageTest, ListStopsAtItsEndOrAtTheFirstMalformedRecord)
{
    ServersMessage two;
    two.servers = {makeServer("First", "1.14.2"), makeServer("Second", "1.14.2")};
    const std::string records = serversBytesOf(two).substr(4);

    // A count far beyond the records: reading ends with the body, nothing is sized from it.
    {
        LogCapture capture;
        Packet packet = serversPacketOf(countField(0xFFFFFFFFu) + records);
        ServersMessage read;
        read.deserialize(packet);
        ASSERT_EQ(read.servers.size(), 2u);
        EXPECT_EQ(read.servers[1].name, "Second");
        EXPECT_TRUE(ferun::test::getWarnings(capture).empty());
    }
    // The second record cut short: the first stays, the second is dropped with a warning.
    {
        LogCapture capture;
        Packet packet = serversPacketOf(countField(2) + records.substr(0, records.size() - 3));
        ServersMessage read;
        read.deserialize(packet);
        ASSERT_EQ(read.servers.size(), 1u);
        EXPECT_EQ(read.servers[0].name, "First");
        const auto warnings = ferun::test::getWarnings(capture);
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(warnings.back(), "Could not decode ServerInfoMessage: Packet read error.");
    }
    // A body too short for its count.
    {
        Packet packet = serversPacketOf(std::string("\x01\x00", 2));
        ServersMessage read;
        read.servers = {makeServer("Stale", "1.0")};
        read.deserialize(packet);
        EXPECT_TRUE(read.servers.empty());
    }
}
