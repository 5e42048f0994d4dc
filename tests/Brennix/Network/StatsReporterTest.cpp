#include "Brennix/Network/StatsReporter.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Notification/PlayerWonQuestNotification.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Compressor.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/MachineIdentifier.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/Network/Network.h"

#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Support/WholeGame.h"

#include "Support/HttpServer.h"
#include "Support/LogCapture.h"
#include "Support/LoopbackLayer.h"
#include "Support/ScriptedGateway.h"
#include "Support/TestCore.h"

#include <gtest/gtest.h>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <chrono>
#include <functional>
#include <limits>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

using brennix::network::StatsReporter;
using ferun::test::HttpServer;
namespace bw = brennix::world;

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
        StatsReporter reporter(network, nullptr, settings());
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
        StatsReporter reporter(network, nullptr, settings());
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
    StatsReporter none(network, nullptr, StatsReporter::Settings{});
    none.reportConnected();
    EXPECT_EQ(none.getUploadAddress(), "");
    EXPECT_EQ(server.getRecords().size(), 1u);
}

// Quitting sends what is queued to a server that answers; a server that never answers holds
// the quit only for the time-outs, and what had not started by then is dropped.
TEST_F(UsageStatistics, QuittingWaitsABoundedTime)
{
    {
        StatsReporter reporter(network, nullptr, settings());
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
        StatsReporter reporter(network, nullptr, stalled);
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

// The fragments of a game's records, each form once: the mods that are on, the world
// parameters, the content switches, the players with and without statistics, then the network.
TEST(UsageStatisticsRecords, GameFragments)
{
    using Snapshot = StatsReporter::Snapshot;
    using Kind = StatsReporter::Parameter::Kind;
    const auto make = [](auto change) {
        Snapshot snapshot;
        snapshot.collection = "GameEnded";
        snapshot.machineID = "m";
        snapshot.version = "1.0";
        change(snapshot);
        return StatsReporter::format(snapshot);
    };
    const std::string head = "{\"Collection\":\"GameEnded\",\"MachineID\":\"m\",\"Version\":\"1.0\"";
    StatsReporter::PlayerState spectator;
    spectator.color = "Grey";
    spectator.faction = "Spectator";
    spectator.humanControlled = true;
    spectator.team = 3;
    StatsReporter::PlayerState winner;
    winner.aiControlled = true;
    winner.controller = true;
    winner.color = "Red \"dark\"";
    winner.difficulty = 2;
    winner.faction = "Alpha";
    winner.won = true;
    winner.wonQuest = true;
    winner.statistics.emplace();
    StatsReporter::PlayerState busy = spectator;
    busy.statistics = StatsReporter::PlayerStatistics{
        1.5, 2.25, 0.125, {{"Farm", 2}, {"Mine", 1}}, {{"Rifle", 10.5}}, {{"Claw", 0.25}}, {{"Ore", 30.0}},
        {{"Scout", 4}}, {{"Bear", 1}}, {{"Scout", 2}}};
    const std::string emptyStats = ",\"Stats\":{\"Economy\":0.000000,\"MilitaryScore\":0.000000,"
                                   "\"ResearchScore\":0.000000,\"BuildingsConstructed\":{},\"DamageDealt\":{},"
                                   "\"DamageTaken\":{},\"ResourcesAccumulated\":{},\"UnitsCreated\":{},"
                                   "\"UnitsKilled\":{},\"UnitsLost\":{}}";
    const std::vector<std::pair<std::string, std::string>> cases = {
        // No mod and no player: the keys are absent, not empty lists.
        {make([](Snapshot&) {}), head + "}"},
        {make([](Snapshot& s) { s.mods = {"A", "Quote\"d"}; }), head + ",\"Mods\":[\"A\",\"Quote\\\"d\"]}"},
        {make([](Snapshot& s) {
             s.parameters = {{"Multiplayer", Kind::flag, 1.0},
                             {"Turn", Kind::count, 4294967295.0},
                             {"Pace", Kind::real, 1.5},
                             {"ResearchCost", Kind::real, std::numeric_limits<double>::quiet_NaN()},
                             {"ResourceCost", Kind::real, -std::numeric_limits<double>::infinity()},
                             {"Size", Kind::size, 64.0, 48.0}};
             s.contentSwitches = {{"Supplement1", true}, {"Odd\"", false}};
         }),
         // JSON has no infinities and no NaN.
         head + ",\"Multiplayer\":1,\"Turn\":4294967295,\"Pace\":1.500000,\"ResearchCost\":0.000000,"
                "\"ResourceCost\":0.000000,\"Size\":\"64.000000x48.000000\","
                "\"Supplement1\":1,\"Odd\\\"\":0}"},
        {make([&](Snapshot& s) { s.players = {spectator, winner}; }),
         head + ",\"Players\":[{\"AIControlled\":0,\"Controller\":0,\"Color\":\"Grey\",\"Difficulty\":0,"
                "\"Faction\":\"Spectator\",\"HumanControlled\":1,\"Team\":3,\"Won\":0,\"WonQuest\":0},"
                "{\"AIControlled\":1,\"Controller\":1,\"Color\":\"Red \\\"dark\\\"\",\"Difficulty\":2,"
                "\"Faction\":\"Alpha\",\"HumanControlled\":0,\"Team\":0,\"Won\":1,\"WonQuest\":1" +
             emptyStats + "}]}"},
        {make([&](Snapshot& s) {
             s.mods = {"M"};
             s.players = {busy};
             s.gameServer = {{true, true, 0.0}};
         }),
         head + ",\"Mods\":[\"M\"],\"Players\":[{\"AIControlled\":0,\"Controller\":0,\"Color\":\"Grey\","
                "\"Difficulty\":0,\"Faction\":\"Spectator\",\"HumanControlled\":1,\"Team\":3,\"Won\":0,"
                "\"WonQuest\":0,\"Stats\":{\"Economy\":1.500000,\"MilitaryScore\":2.250000,"
                "\"ResearchScore\":0.125000,\"BuildingsConstructed\":{\"Farm\":2,\"Mine\":1},"
                "\"DamageDealt\":{\"Rifle\":10.500000},\"DamageTaken\":{\"Claw\":0.250000},"
                "\"ResourcesAccumulated\":{\"Ore\":30.000000},\"UnitsCreated\":{\"Scout\":4},"
                "\"UnitsKilled\":{\"Bear\":1},\"UnitsLost\":{\"Scout\":2}}}],\"RelayedData\":1}"},
    };
    for (const auto& [record, expected] : cases) {
        EXPECT_EQ(record, expected);
    }
}

namespace {

// A created game of a human, a computer player and a spectator, shared by the suite, whose
// records go to the fixture's report server.
class GameRecords : public UsageStatistics {
protected:
    static void SetUpTestSuite()
    {
        game = std::make_unique<brennix::test::TestWorld>();
        bw::World& world = game->get();
        brennix::test::WholeGame::chooseTheGamesDefaults(world.getWorldParameters());
        world.getWorldParameters().seed = 7;
        world.getWorldParameters().getSizes().setActiveByID(0);
        for (const char* faction : {"Alpha", "Beta", "Spectator"}) {
            bw::Player& player =
                *world.getPlayerManager().add(std::make_unique<bw::Player>(world, &world.getFactionManager().get(faction)));
            player.setHuman(std::string(faction) != "Beta");
            player.setComputer(std::string(faction) == "Beta");
        }
        ferun::core::Random::seed(7);
        world.create();
    }

    static void TearDownTestSuite() { game.reset(); }

    static bw::World& world() { return game->get(); }
    static bw::Player& computer()
    {
        bw::Player* found = nullptr;
        world().getPlayerManager().forEach([&found](bw::Player& player) {
            if (player.isComputer()) {
                found = &player;
            }
        });
        return *found;
    }

    static std::size_t occurrences(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }

    static inline std::unique_ptr<brennix::test::TestWorld> game;
};

template <typename X>
void occur(bw::Player& player)
{
    bw::GenericNotification<X> notification(player);
    player.getWorld().getNotificationManager().getListeners().send(bw::NotificationOccuredMessage<X>(notification));
}

} // namespace

// The new game is reported when asked; its end only when the controlled player of an
// authoritative world lost or won, once per such notification, with every seat but the
// neutral one and the statistics of all but the spectator.
TEST_F(GameRecords, AGameIsReportedAtItsStartAndAtTheControlledPlayersEnd)
{
    ferun::distribution::InstalledMod mod("/home/someone/Mods/Quoted");
    mod.title = "Quoted \"mod\"";
    const std::vector<ferun::distribution::InstalledMod*> enabled{&mod};
    bw::Player& controlled = world().getControlledPlayer();
    ASSERT_TRUE(controlled.isHuman());
    {
        StatsReporter reporter(network, &world(), settings());
        reporter.setMods(&enabled);
        reporter.reportGameStarted();
        struct Case {
            const char* name;
            std::function<void()> occurs;
            bool authoritative;
            bool ends;
        };
        const std::vector<Case> cases = {
            {"another player lost", [] { occur<bw::PlayerLostNotification>(computer()); }, true, false},
            {"another player won", [] { occur<bw::PlayerWonEliminationNotification>(computer()); }, true, false},
            {"a joined machine's player lost", [&] { occur<bw::PlayerLostNotification>(controlled); }, false, false},
            {"the player lost", [&] { occur<bw::PlayerLostNotification>(controlled); }, true, true},
            {"the player won", [&] { occur<bw::PlayerWonEliminationNotification>(controlled); }, true, true},
        };
        std::size_t ended = 0;
        for (const Case& entry : cases) {
            SCOPED_TRACE(entry.name);
            world().setAuthoritative(entry.authoritative);
            entry.occurs();
            world().setAuthoritative(true);
            ended += entry.ends ? 1 : 0;
        }
        // A quest won: the others lose (their notifications count for nothing), then the
        // victory is announced.
        controlled.win(true);
        world().getNotificationManager().update(0.0);
        occur<bw::PlayerWonQuestNotification>(controlled);
        EXPECT_EQ(ended, 2u);
    }
    const std::vector<std::string> records = received();
    ASSERT_EQ(records.size(), 5u);
    for (const std::string& record : records) {
        std::istringstream stream(record);
        boost::property_tree::ptree tree;
        EXPECT_NO_THROW(boost::property_tree::read_json(stream, tree)) << record;
        EXPECT_EQ(record.find("someone"), std::string::npos) << record;
    }
    const std::string& started = records[1];
    EXPECT_EQ(started.rfind(head("GameStarted") + ",\"Mods\":[\"Quoted \\\"mod\\\"\"],\"AIControlDisconnectedPlayers\":", 0),
              0u)
        << started;
    // Every parameter in its place.
    std::size_t previous = 0;
    for (const char* key : {"AIControlDisconnectedPlayers", "AdaptiveTurnTimer", "ArcticRegionDensity", "ArtefactDensity",
                            "AvoidDuplicateRandomFactions", "DesertRegionDensity", "Difficulty", "ForestDensity",
                            "GameVisibility", "HegemonRuinsDensity", "MabbrinTraderEncampmentDensity", "LandMass",
                            "Multiplayer", "MultiplayerMapEditor", "OssurnTombDensity", "ZuboidFungusDensity", "Pace",
                            "Quests", "RegionDensity", "RegionSize", "ResearchCost", "ResourceCost", "ResourceUpkeep",
                            "RiverDensity", "RuinsOfTeskDensity", "SimultaneousTurns", "Size", "SpecialResourceDensity",
                            "StartingResource", "TropicalRegionDensity", "Turn", "TurnTimer", "LumveyGateDensity",
                            "WildlifeDensity", "WireWeedDensity", "Players"}) {
        const std::size_t at = started.find(std::string("\"") + key + "\":");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, previous) << key;
        previous = at;
    }
    const ferun::core::Vector& size = world().getWorldParameters().getSizes().getActive().getDimension();
    EXPECT_NE(started.find(",\"Multiplayer\":0,"), std::string::npos);
    EXPECT_NE(started.find(",\"Turn\":1,"), std::string::npos);
    EXPECT_NE(started.find(",\"Size\":\"" + std::to_string(size.x) + "x" + std::to_string(size.y) + "\","),
              std::string::npos);
    EXPECT_EQ(occurrences(started, "{\"AIControlled\":"), 3u);
    EXPECT_EQ(occurrences(started, "\"Stats\""), 0u);
    EXPECT_NE(started.find("{\"AIControlled\":0,\"Controller\":1,"), std::string::npos);
    EXPECT_NE(started.find("{\"AIControlled\":1,\"Controller\":0,"), std::string::npos);
    EXPECT_NE(started.find("\"Faction\":\"Spectator\""), std::string::npos);
    EXPECT_EQ(started.back(), '}');
    for (std::size_t index = 2; index < records.size(); ++index) {
        const std::string& ended = records[index];
        EXPECT_EQ(ended.rfind(head("GameEnded") + ",\"Mods\":", 0), 0u) << ended;
        EXPECT_EQ(occurrences(ended, "{\"AIControlled\":"), 3u);
        EXPECT_EQ(occurrences(ended, ",\"Stats\":{\"Economy\":"), 2u);
    }
    // The quest's winner, and the spectator without statistics.
    EXPECT_NE(records[4].find("\"Won\":1,\"WonQuest\":1,\"Stats\""), std::string::npos) << records[4];
    EXPECT_NE(records[4].find("\"Faction\":\"Spectator\",\"HumanControlled\":1,\"Team\":"), std::string::npos);
    EXPECT_EQ(records[3].find("\"WonQuest\":1"), std::string::npos);
}

// With reporting off no game is reported, and a reporter without a world reports none.
TEST_F(GameRecords, TheSwitchAndAMissingWorldKeepGameRecordsBack)
{
    configuration().set(StatsReporter::enabledKey, "0");
    {
        StatsReporter reporter(network, &world(), settings());
        reporter.reportGameStarted();
        occur<bw::PlayerLostNotification>(world().getControlledPlayer());
    }
    configuration().set(StatsReporter::enabledKey, "1");
    {
        StatsReporter reporter(network, nullptr, settings());
        reporter.reportGameStarted();
        reporter.reportGameEnded();
    }
    const std::vector<std::string> records = received();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rfind(head("ApplicationLaunched"), 0), 0u);
}
