#include "Ferun/Network/GetServersMessage.h"

#include "Ferun/Core/Packet.h"
#include "Ferun/Network/Packet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ferun::core::Packet;
using ferun::core::Version;
using ferun::network::GetServersMessage;

namespace {

Packet getServersPacketOf(const std::string& bytes)
{
    Packet packet;
    packet.encodeData(bytes.data(), bytes.size());
    return packet;
}

GetServersMessage makeStale()
{
    GetServersMessage message;
    message.projectName = "Stale";
    message.version = Version("1.0");
    return message;
}

} // namespace

TEST(GetServersMessageTest, WritesAnEmptySetAndReadsWhatTheBodyHolds)
{
    GetServersMessage message;
    message.projectName = "Brennix";
    message.version = Version("1.14.2", "", "trunk", "11697P", "Release");
    Packet packet;
    message.serialize(packet);
    const std::string bytes(packet.getData().begin(), packet.getData().end());
    EXPECT_EQ(bytes, std::string("Brennix\0\0\0\0\0" "1.14.2\0trunk\0" "11697P\0Release\0", 40));

    struct Case {
        std::string body;
        std::string projectName;
        std::string version;
        bool valid;
    };
    const std::string set = std::string("\x02\x00\x00\x00", 4) + std::string(16, '\x7f');
    const std::vector<Case> cases = {
        {bytes, "Brennix", "1.14.2", true},
        {"", "Stale", "1.0", true},
        {std::string("Brennix\0", 8), "Brennix", "1.0", true},
        {std::string("Brennix\0", 8) + set, "Brennix", "1.0", true},
        {std::string("Brennix\0", 8) + set + std::string("1.2\0", 4), "Brennix", "1.2", true},
        // Malformed parts take nothing of the message.
        {"Brennix", "Stale", "1.0", false},
        {std::string("Brennix\0\x09\x00\x00\x00", 12) + std::string(16, '\x7f'), "Stale", "1.0", false},
        {std::string("Brennix\0\0\0\0\0" "1.x\0", 16), "Stale", "1.0", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.body.size());
        GetServersMessage read = makeStale();
        Packet body = getServersPacketOf(test.body);
        read.deserialize(body);
        EXPECT_EQ(body.isValid(), test.valid);
        EXPECT_EQ(read.projectName, test.projectName);
        EXPECT_EQ(read.version.getString(), test.version);
    }

    // Read from a received packet, the message learns its sender.
    ferun::network::Packet received(6, getServersPacketOf(bytes), -1, 3);
    GetServersMessage fromNetwork;
    fromNetwork.read(received);
    EXPECT_EQ(fromNetwork.senderID, 3);
    EXPECT_EQ(fromNetwork.projectName, "Brennix");
}
