#include "Ferun/Network/ServerInfoMessage.h"

#include "Ferun/Core/Packet.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ferun::core::Packet;
using ferun::core::Version;
using LobbyData = ferun::network::ServerInfoMessage::LobbyData;
using ferun::network::ServerInfoMessage;
using ferun::test::LogCapture;

namespace {

ServerInfoMessage makeRecord(const std::string& version)
{
    ServerInfoMessage record;
    record.address = "10.0.0.5";
    record.humanPlayerCount = 3;
    record.humanPlayersMax = 8;
    record.name = "Duel";
    record.playerNames = {"Ann", "Bo"};
    record.port = 6120;
    record.connectionIDOnRelay = 7;
    record.turn = 12;
    record.version = Version(version, "Name", "trunk", "r9", "b1");
    record.visibility = 1;
    record.projectName = "Brennix";
    record.worldDataChecksum = 0xDEADBEEF;
    record.activeMods = {"ModA"};
    return record;
}

std::string bytesOf(const ServerInfoMessage& record)
{
    Packet packet;
    record.serialize(packet);
    return std::string(packet.getData().begin(), packet.getData().end());
}

Packet packetOf(const std::string& bytes)
{
    Packet packet;
    packet.encodeData(bytes.data(), bytes.size());
    return packet;
}

// The wire fields of a record as one comparable text.
std::string describe(const ServerInfoMessage& record)
{
    std::string text = record.address + "|" + std::to_string(record.humanPlayerCount) + "|" +
                       std::to_string(record.humanPlayersMax) + "|" + record.name + "|";
    for (const std::string& name : record.playerNames) {
        text += name + ";";
    }
    text += "|" + std::to_string(record.port) + "|" + std::to_string(record.connectionIDOnRelay) + "|" +
            std::to_string(record.turn) + "|" + record.version.getString() + "/" + record.version.getBranch() + "/" +
            record.version.getRevision() + "/" + record.version.getBuild() + "|" + std::to_string(record.visibility) +
            "|" + record.projectName + "|" + std::to_string(record.worldDataChecksum) + "|";
    for (const std::string& mod : record.activeMods) {
        text += mod + ";";
    }
    return text;
}

const std::string head = std::string("10.0.0.5\0\x03\x08" "Duel\0\x02\x00\x00\x00" "Ann\0Bo\0\xe8\x17\x07\x00\x0c\x00", 33);
const std::string extended = std::string("Brennix\0\xef\xbe\xad\xde\x01\x00\x00\x00" "ModA\0", 21);

} // namespace

TEST(ServerInfoMessageTest, WireFormFollowsTheRecordsOwnVersion)
{
    struct Case {
        std::string version;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"1.5.2", head + std::string("1.5.2\0\x01", 7)},
        {"1.5.3", head + std::string("1.5.3\0trunk\0r9\0b1\0\x01", 19) + extended},
        {"1.5.4", head + std::string("1.5.4\0trunk\0r9\0b1\0\x01", 19) + extended + std::string(8, '\0')},
        {"1.14.2", head + std::string("1.14.2\0trunk\0r9\0b1\0\x01", 20) + extended + std::string(8, '\0')},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.version);
        const ServerInfoMessage record = makeRecord(test.version);
        const std::string bytes = bytesOf(record);
        EXPECT_EQ(bytes, test.bytes);

        Packet packet = packetOf(bytes);
        ServerInfoMessage read;
        read.deserialize(packet);
        EXPECT_TRUE(packet.isValid());
        EXPECT_EQ(packet.getRemainingSize(), 0u);
        EXPECT_EQ(bytesOf(read), bytes);
        if (test.version == "1.5.2") {
            // An older host's record ends after the visibility.
            EXPECT_EQ(read.projectName, "");
            EXPECT_TRUE(read.activeMods.empty());
        } else {
            EXPECT_EQ(describe(read), describe(record));
        }
    }
}

TEST(ServerInfoMessageTest, WideFieldsTravelAsTheirLowBytesAndNoRelayIDStaysNone)
{
    struct Case {
        std::int32_t relayID;
        std::string wire;
        std::int32_t readBack;
    };
    const std::vector<Case> cases = {
        {-1, "\xff\xff", -1}, {0, std::string("\x00\x00", 2), 0}, {7, std::string("\x07\x00", 2), 7},
        {65534, "\xfe\xff", 65534}, {65535, "\xff\xff", -1},
    };
    for (const Case& test : cases) {
        ServerInfoMessage record = makeRecord("1.5.2");
        record.connectionIDOnRelay = test.relayID;
        record.humanPlayerCount = 300;
        const std::string bytes = bytesOf(record);
        EXPECT_EQ(bytes.substr(29, 2), test.wire) << test.relayID;
        EXPECT_EQ(bytes[9], '\x2c');
        Packet packet = packetOf(bytes);
        ServerInfoMessage read;
        read.deserialize(packet);
        EXPECT_EQ(read.connectionIDOnRelay, test.readBack);
        EXPECT_EQ(read.humanPlayerCount, 44u);
        EXPECT_EQ(bytesOf(read).substr(29, 2), test.wire);
    }
}

TEST(ServerInfoMessageTest, TruncatedOrMalformedRecordIsRejectedWholeAndNeverThrows)
{
    const std::string bytes = bytesOf(makeRecord("1.5.4"));
    std::vector<std::string> malformed;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        malformed.push_back(bytes.substr(0, length));
    }
    // A player count beyond the bytes, and a version text that is no version.
    malformed.push_back(std::string("a\0\x01\x02n\0\xff\xff\xff\x0f", 10) + std::string(20, 'x'));
    std::string badVersion = bytes;
    badVersion.replace(33, 5, "1.x.4");
    malformed.push_back(badVersion);

    for (const std::string& body : malformed) {
        LogCapture capture;
        ServerInfoMessage record = makeRecord("1.14.2");
        record.name = "kept";
        const std::string before = describe(record);
        Packet packet = packetOf(body);
        record.deserialize(packet);
        EXPECT_FALSE(packet.isValid());
        EXPECT_EQ(describe(record), before) << body.size();
        const auto warnings = ferun::test::getWarnings(capture);
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(warnings.back(), "Could not decode ServerInfoMessage: Packet read error.");
    }
}

TEST(ServerInfoMessageTest, LobbyDataCarriesEveryKeyedFieldAndAnyName)
{
    ServerInfoMessage record = makeRecord("1.14.2");
    record.connectionIDOnRelay = -1;
    record.playerNames = {"Ann \"the Bold\"", "Smith, John", "back\\slash", "", "new\nline"};
    record.activeMods = {};
    const LobbyData data = record.getLobbyData();
    EXPECT_EQ(data.size(), 15u);
    EXPECT_EQ(data.at("connectionIDOnRelay"), "4294967295");
    EXPECT_EQ(data.at("humanPlayerCount"), "3");
    EXPECT_EQ(data.at("activeMods"), "");
    EXPECT_EQ(data.at("playerNames"), "Ann \\\"the Bold\\\",Smith\\, John,back\\\\slash,\"\",new\nline");
    EXPECT_EQ(data.at("versionString"), "1.14.2");
    EXPECT_EQ(data.at("visibility"), "1");
    EXPECT_EQ(data.count("projectName"), 0u);

    const ServerInfoMessage read(data);
    ServerInfoMessage expected = record;
    // The project name and the version's name have no key.
    expected.projectName = "";
    expected.version = Version("1.14.2", "", "trunk", "r9", "b1");
    EXPECT_EQ(describe(read), describe(expected));
    EXPECT_EQ(read.receiverID, -1);
    EXPECT_EQ(read.senderID, -1);

    // Keys are found whatever their letter case.
    LobbyData shouting;
    shouting["HUMANPLAYERCOUNT"] = "5";
    shouting["PlayerNames"] = "a,b";
    const ServerInfoMessage fromShouting(shouting);
    EXPECT_EQ(fromShouting.humanPlayerCount, 5u);
    EXPECT_EQ(fromShouting.playerNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(fromShouting.visibility, 2);
}

TEST(ServerInfoMessageTest, MalformedLobbyDataStopsAtTheFirstBadValue)
{
    struct Case {
        const char* key;
        const char* value;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"playerNames", "ok,bad\\q", "\"playerNames\" is not a valid list: unknown escape sequence"},
        {"playerNames", "ends\\", "\"playerNames\" is not a valid list: cannot end with escape"},
        {"port", "61x20", "\"port\" is not an unsigned 32-bit number."},
        {"port", "-1", "\"port\" is not an unsigned 32-bit number."},
        {"turn", "4294967296", "\"turn\" is not an unsigned 32-bit number."},
        {"visibility", "", "\"visibility\" is not a 32-bit number."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.value);
        LogCapture capture;
        LobbyData data = makeRecord("1.14.2").getLobbyData();
        data[test.key] = test.value;
        const ServerInfoMessage read(data);
        const auto warnings = ferun::test::getWarnings(capture);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], std::string("Could not construct ServerInfoMessage from lobbyData: ") + test.warning);
        // The keys before the bad one were read, the ones after it were not.
        EXPECT_EQ(read.address, "10.0.0.5");
        EXPECT_EQ(read.worldDataChecksum, 0u);
    }
    // Ids above the last relay id, as well as 65535, mean none.
    for (const char* none : {"4294967295", "65535", "70000"}) {
        LobbyData data;
        data["connectionIDOnRelay"] = none;
        EXPECT_EQ(ServerInfoMessage(data).connectionIDOnRelay, -1) << none;
    }
}
