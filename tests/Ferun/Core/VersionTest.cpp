#include "Ferun/Core/Version.h"

#include "Ferun/Core/Packet.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using ferun::core::Packet;
using ferun::core::Version;

namespace {

// The running build and the earlier releases it reads, as the game sets them at start-up.
class VersionTest : public testing::Test {
protected:
    void SetUp() override
    {
        Version::setRunning(Version("1.14.2", "Kalvermont Pack", "^/branches/1.14.2", "11697P", "Release Windows-x86_64"));
        const std::vector<std::pair<int, int>> lastPatch = {{3, 8}, {4, 7},  {5, 7},  {6, 5},  {7, 8},  {8, 4},
                                                            {9, 3}, {10, 1}, {11, 4}, {12, 3}, {13, 4}, {14, 1}};
        std::unordered_set<std::string> supported;
        for (const auto& [minor, last] : lastPatch) {
            for (int patch = 0; patch <= last; ++patch) {
                supported.insert("1." + std::to_string(minor) + "." + std::to_string(patch));
            }
        }
        ASSERT_EQ(supported.size(), 67u);
        Version::setSupported(std::move(supported));
    }
    void TearDown() override
    {
        Version::setRunning(Version());
        Version::setSupported({});
    }
};

std::string text(const Packet& packet) { return std::string(packet.getData().begin(), packet.getData().end()); }

Packet versionPacketOf(const std::string& bytes)
{
    Packet packet;
    packet.encodeData(bytes.data(), bytes.size());
    return packet;
}

const std::string fourStrings = std::string("1.14.2\0b\0r\0x\0", 13);

} // namespace

TEST_F(VersionTest, OrderIsNumberByNumberDrivenByTheLeftSide)
{
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const std::vector<Case> cases = {
        {"", "0", true},
        {"", "", false},
        {"0", "", false},
        {"1.9.3", "1.10.0", true},
        {"1.10.0", "1.9.3", false},
        {"1.2", "1.2.1", false},
        {"1.2.1", "1.2", false},
        {"1.2.0", "1.2.1", true},
        {"1.5.2", "1.5.3", true},
        {"1.5.3", "1.5.3", false},
        {"2", "1.99.99", false},
        {"1.13.4", "1.14.0", true},
        {"1.1", "1.01", false},
        {"2147483647", "2147483646", false},
        // Empty pieces count as 0; one dot at either end is ignored.
        {"1..2", "1.0.3", true},
        {".1.", "1.1", false},
        {"1.1", ".1.2.", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Version(c.a) < Version(c.b), c.less) << c.a << " < " << c.b;
        EXPECT_EQ(Version(c.a) >= Version(c.b), !c.less) << c.a << " >= " << c.b;
        EXPECT_EQ(Version(c.b) <= Version(c.a), !c.less) << c.b << " <= " << c.a;
    }
    EXPECT_FALSE(Version("1.2") == Version("1.2.0"));
    EXPECT_TRUE(Version("1.2.0", "a") == Version("1.2.0", "b"));
}

TEST_F(VersionTest, MalformedNumbersMakeTheRecordInvalidInsteadOfThrowing)
{
    const std::vector<std::string> malformed = {
        "1.x.3", "-1.2", "+1", " 1.2", "1.2 ", "1.2.3a", "2147483648", "1,2", std::string("1\0" "2", 3),
        std::string(65, '1'),
    };
    for (const std::string& string : malformed) {
        const Version version(string);
        EXPECT_FALSE(version.isValid()) << string;
        // Below every valid version, equivalent to every other invalid one.
        EXPECT_TRUE(version < Version("")) << string;
        EXPECT_FALSE(Version("0") < version) << string;
        EXPECT_FALSE(version < Version("1.x.4")) << string;
        EXPECT_FALSE(version >= Version("1.5.3")) << string;
        EXPECT_FALSE(version.isSupported()) << string;
    }
    for (const char* string : {"", "0", "1.14.2", "1..2", ".1.", "2147483647", "00000000000000000001"}) {
        EXPECT_TRUE(Version(string).isValid()) << string;
    }
    EXPECT_TRUE(Version(std::string(64, '0').replace(10, 1, ".")).isValid());
}

TEST_F(VersionTest, RunningAndSupportedVersions)
{
    EXPECT_TRUE(Version("1.14.2").isCurrent());
    EXPECT_TRUE(Version("1.14.2").isSupported()); // Not in the set, but the running build's.
    EXPECT_FALSE(Version("1.14.1").isCurrent());
    EXPECT_TRUE(Version("1.14.1").isSupported());
    EXPECT_TRUE(Version("1.3.0").isSupported());
    for (const char* string : {"1.2.9", "1.3.9", "1.14.3", "0.9.0", "1.14", "1.14.2.0", "", "1.3.00"}) {
        EXPECT_FALSE(Version(string).isSupported()) << string;
    }
    EXPECT_EQ(Version::getRunning().getName(), "Kalvermont Pack");
}

TEST_F(VersionTest, PacketFormGainsItsDetailsAtOneFiveThree)
{
    Packet packet;
    Version("1.14.2", "never written", "b", "r", "x").serialize(packet);
    EXPECT_EQ(text(packet), fourStrings);

    Packet old;
    Version("1.5.2", "n", "b", "r", "x").serialize(old);
    EXPECT_EQ(text(old), std::string("1.5.2\0", 6));

    Packet gate;
    Version("1.5.3", "n", "b", "r", "x").serialize(gate);
    EXPECT_EQ(text(gate), std::string("1.5.3\0b\0r\0x\0", 12));

    Version read("0", "name", "old branch", "old revision", "old build");
    Packet in = versionPacketOf(fourStrings + std::string("1.5.2\0", 6));
    read.deserialize(in);
    EXPECT_EQ(read.getString(), "1.14.2");
    EXPECT_EQ(read.getBranch(), "b");
    EXPECT_EQ(read.getRevision(), "r");
    EXPECT_EQ(read.getBuild(), "x");
    EXPECT_EQ(read.getName(), "name");
    read.deserialize(in);
    EXPECT_EQ(read.getString(), "1.5.2");
    EXPECT_EQ(read.getBranch(), "b"); // An old record leaves these as they were.
    EXPECT_TRUE(in.isValid());
    EXPECT_EQ(in.getRemainingSize(), 0u);
}

TEST_F(VersionTest, SaveHeaderReaderStopsAtAnUnsupportedVersion)
{
    struct Case {
        std::string bytes;
        std::uint64_t consumed;
        bool supported;
    };
    const std::vector<Case> cases = {
        {std::string("0.9.0\0b\0r\0x\0", 12), 6, false},
        {std::string("1.4.7\0b\0r\0x\0", 12), 6, true},
        {std::string("1.13.4\0b\0r\0x\0", 13), 13, true},
        {fourStrings, 13, true},
        {std::string("9.0.0\0b\0r\0x\0", 12), 6, false},
    };
    for (const Case& c : cases) {
        Packet packet = versionPacketOf(c.bytes);
        Version version("", "", "kept", "kept", "kept");
        version.deserializeIfSupported(packet);
        EXPECT_EQ(packet.getDecodePosition(), c.consumed) << c.bytes;
        EXPECT_EQ(version.isSupported(), c.supported) << c.bytes;
        EXPECT_EQ(version.getBranch(), c.consumed == 6 ? "kept" : "b") << c.bytes;
        EXPECT_TRUE(packet.isValid()) << c.bytes;
    }
}

TEST_F(VersionTest, HostileRecordsFailThePacket)
{
    ferun::test::LogCapture capture;
    struct Case {
        std::string bytes;
        std::uint64_t consumed;
    };
    const std::vector<Case> cases = {
        {std::string("1.x.3\0b\0r\0x\0", 12), 6},   // malformed number: nothing more is read
        {std::string(100, '9') + '\0' + "b", 101},   // too long to be a version
        {std::string("1.14.2\0b\0r", 10), 10},       // the details run out
        {std::string("1.14", 4), 4},                 // no terminator
    };
    for (const Case& c : cases) {
        for (const bool save : {false, true}) {
            Packet packet = versionPacketOf(c.bytes);
            Version version("1.0.0", "", "kept", "kept", "kept");
            save ? version.deserializeIfSupported(packet) : version.deserialize(packet);
            EXPECT_FALSE(packet.isValid()) << c.bytes;
            EXPECT_FALSE(version.isSupported() && version.getBuild() != "kept") << c.bytes;
            EXPECT_EQ(packet.getDecodePosition(), c.consumed) << c.bytes;
        }
    }
    EXPECT_TRUE(capture.contains(": Warning: Invalid version string (5 bytes)."));
    EXPECT_TRUE(capture.contains(": Warning: Invalid version string (100 bytes)."));
}
