#include "Brennix/Network/StatsReporter.h"
#include "Ferun/Core/Compressor.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/MachineIdentifier.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/Network.h"

#include "Support/HttpServer.h"
#include "Support/LogCapture.h"
#include "Support/LoopbackLayer.h"
#include "Support/ScriptedGateway.h"
#include "Support/TestCore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using brennix::network::StatsReporter;
using ferun::test::HttpServer;

namespace {

// An engine network object with no connection and a scripted router, and a report server on
// 127.0.0.1.
class UsageStatistics : public testing::Test {
protected:
    UsageStatistics()
        : network(core.get(), std::make_unique<ferun::test::RecordingFactory>(),
                  std::make_unique<ferun::test::ScriptedGateway>(ferun::test::ScriptedGateway::Script{},
                                                                 std::make_shared<ferun::test::ScriptedGateway::Record>()),
                  ferun::test::LoopbackLayer::quietSettings())
    {
        configuration().set(StatsReporter::enabledKey, "1");
    }

    ferun::core::Configuration& configuration() { return core.get().getConfiguration(); }

    StatsReporter::Settings settings() const
    {
        StatsReporter::Settings value;
        value.baseAddress = server.getAddress() + "/";
        return value;
    }

    // The records the server received, inflated, after checking how each came.
    std::vector<std::string> received()
    {
        std::vector<std::string> records;
        for (const ferun::test::HttpRecord& record : server.getRecords()) {
            EXPECT_EQ(record.method, "POST");
            EXPECT_EQ(record.target, "/brennix/upload/stats");
            const std::vector<char> text =
                ferun::core::Compressor().uncompressData(record.body.data(), record.body.size());
            records.emplace_back(text.begin(), text.end());
        }
        return records;
    }

    static std::string head(const std::string& collection)
    {
        return "{\"Collection\":\"" + collection + "\",\"MachineID\":\"" +
               ferun::crypto::getMachineID(ferun::crypto::getMachineIDKey()) + "\",\"Version\":\"" +
               ferun::core::Version::getRunning().getString() + "\"";
    }

    ferun::test::TestCore core;
    ferun::network::Network network;
    HttpServer server;
};

} // namespace

// One record at start-up with every setting but the user's name, the addresses and the mods'
// and worlds' keys, sorted by byte, each text escaped whole.
TEST_F(UsageStatistics, ApplicationLaunchedListsTheSettings)
{
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"General/UserName", "Ana"},
             {"Network/ListenAddress", "10.0.0.2"},
             {"Network/RemoteAddress", "203.0.113.9"},
             {"Network/ReportServerAddress", "https://reports.example/"},
             {"Mods/Enabled", "A,B"},
             {"World/Size", "2"},
             {"Audio/Volume", "0.5"},
             {"Video/Title", "a\"b\\c\nd\x01\xff\xc3\xa9"},
             {"audio/lower", "x"},
         }) {
        configuration().set(key, value);
    }
    {
        StatsReporter reporter(network, settings());
        EXPECT_EQ(reporter.getUploadAddress(), server.getAddress() + "/brennix/upload/stats");
    }
    std::vector<std::string> records = received();
    ASSERT_EQ(records.size(), 1u);
    // Whatever else the test core's configuration holds sits between the keys named here.
    const std::string& record = records[0];
    EXPECT_EQ(record.rfind(head("ApplicationLaunched"), 0), 0u) << record;
    const std::size_t volume = record.find(",\"Audio/Volume\":\"0.5\"");
    const std::size_t title = record.find(",\"Video/Title\":\"a\\\"b\\\\c\\u000ad\\u0001\\ufffd\xc3\xa9\"");
    const std::size_t lower = record.find(",\"audio/lower\":\"x\"");
    ASSERT_NE(volume, std::string::npos) << record;
    ASSERT_NE(title, std::string::npos) << record;
    ASSERT_NE(lower, std::string::npos) << record;
    EXPECT_LT(volume, title);
    EXPECT_LT(title, lower);
    EXPECT_EQ(record.back(), '}');
    for (const char* hidden : {"Ana", "UserName", "Address", "10.0.0.2", "203.0.113.9", "Mods/", "World/",
                               "AutoSendReports"}) {
        EXPECT_EQ(record.find(hidden), std::string::npos) << hidden;
    }
}

// The switch is read at each report on the caller's thread; off at start-up means no
// start-up record in this run, and a value that is no flag counts as off.
TEST_F(UsageStatistics, TheSwitchGatesEveryRecord)
{
    ferun::test::LogCapture capture;
    configuration().set(StatsReporter::enabledKey, "0");
    {
        StatsReporter reporter(network, settings());
        reporter.reportConnected();
        reporter.reportServerUnreachable();
        configuration().set(StatsReporter::enabledKey, "yes");
        reporter.reportConnectionLost();
        configuration().set(StatsReporter::enabledKey, "1");
        reporter.reportConnectionLost();
    }
    EXPECT_EQ(received(), std::vector<std::string>{head("ConnectionLost") + "}"});
    EXPECT_TRUE(capture.contains("The setting General/AutoSendReports is \"yes\", no flag: usage statistics stay off."));

    // Without a report server nothing is sent, whatever the switch says.
    StatsReporter none(network, StatsReporter::Settings{});
    none.reportConnected();
    EXPECT_EQ(none.getUploadAddress(), "");
    EXPECT_EQ(server.getRecords().size(), 1u);
}

// Quitting sends what is queued to a server that answers; a server that never answers holds
// the quit only for the time-outs, and what had not started by then is dropped.
TEST_F(UsageStatistics, QuittingWaitsABoundedTime)
{
    {
        StatsReporter reporter(network, settings());
        reporter.reportConnected();
        reporter.reportConnectionLost();
        reporter.reportServerUnreachable();
    }
    EXPECT_EQ(received(), (std::vector<std::string>{received()[0], head("Connected") + "}",
                                                    head("ConnectionLost") + "}", head("ServerUnreachable") + "}"}));

    ferun::test::LogCapture capture;
    HttpServer silent;
    silent.setAnswer({200, "OK", "", {}, true});
    StatsReporter::Settings stalled;
    stalled.baseAddress = silent.getAddress() + "/";
    stalled.connectTimeout = std::chrono::milliseconds(500);
    stalled.timeout = std::chrono::milliseconds(500);
    stalled.quitWait = std::chrono::milliseconds(100);
    {
        StatsReporter reporter(network, stalled);
        for (int index = 0; index < 5; ++index) {
            reporter.reportConnected();
        }
    }
    EXPECT_TRUE(capture.contains("usage records at quit: the report server took too long."));
}

// The network fragment: the master server's connection with its ping, the game server's
// relay flag and its ping once one completed, and the platforms' lobbies while they run.
TEST(UsageStatisticsRecords, NetworkFragments)
{
    using Snapshot = StatsReporter::Snapshot;
    const auto make = [](auto change) {
        Snapshot snapshot;
        snapshot.collection = "Connected";
        snapshot.machineID = "m";
        snapshot.version = "1.0";
        change(snapshot);
        return StatsReporter::format(snapshot);
    };
    const std::string head = "{\"Collection\":\"Connected\",\"MachineID\":\"m\",\"Version\":\"1.0\"";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {make([](Snapshot&) {}), head + "}"},
        {make([](Snapshot& s) { s.gameServer = {{true, false, 0.052}}; }),
         head + ",\"RelayedData\":0,\"AveragePingDelay\":0.052000}"},
        {make([](Snapshot& s) {
             s.gameServer = {{true, true, 0.0}};
             s.steamLobby = false;
         }),
         head + ",\"RelayedData\":1,\"SteamLobby\":0}"},
        {make([](Snapshot& s) {
             s.masterServer = {{true, false, 0.25}};
             s.gameServer = {{false, false, 0.1}};
             s.eosLobby = true;
             s.steamLobby = true;
         }),
         head + ",\"MasterServerConnected\":1,\"MasterServerAveragePingDelay\":0.250000,\"RelayedData\":0,"
                "\"AveragePingDelay\":0.100000,\"EOSLobby\":1,\"SteamLobby\":1}"},
    };
    for (const auto& [record, expected] : cases) {
        EXPECT_EQ(record, expected);
    }
}

TEST(UsageStatisticsRecords, TextsAreEscapedWhole)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"a\"b", "\"a\\\"b\""},
        {"back\\slash", "\"back\\\\slash\""},
        {std::string("nul\0tab\tline\n", 13), "\"nul\\u0000tab\\u0009line\\u000a\""},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb2", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb2\""},
        // Cut, overlong, surrogate and out-of-range sequences are no UTF-8.
        {"\xc3", "\"\\ufffd\""},
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"\x7f", "\"\x7f\""},
    };
    for (const auto& [text, quoted] : cases) {
        EXPECT_EQ(StatsReporter::quote(text), quoted) << text;
    }
    EXPECT_FALSE(StatsReporter::isReported("General/UserName"));
    EXPECT_FALSE(StatsReporter::isReported("Network/ProxyAddress"));
    EXPECT_TRUE(StatsReporter::isReported("Network/ListenPort"));
    EXPECT_EQ(StatsReporter::makeUploadAddress("https://r.example", "Brennix"), "https://r.example/brennix/upload/stats");
}
