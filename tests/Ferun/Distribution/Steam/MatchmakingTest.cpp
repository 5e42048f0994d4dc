#include "Ferun/Network/ServerInfoMessage.h"

#include "Players.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ferun::test::steam;
using ferun::distribution::LobbyData;
using ferun::distribution::LobbyVisibility;
using ferun::network::ServerInfoMessage;
using ferun::test::endsWith;
using ferun::test::getWarnings;
using ferun::test::LogCapture;
using ferun::test::messageOf;

namespace {

constexpr AppID appID = 2410;

// The record a host of ours writes into its lobby.
LobbyData makeGameData(std::int32_t visibility)
{
    ServerInfoMessage record;
    record.address = "203.0.113.7";
    record.port = 6120;
    record.name = "Dusk, \"the\" game";
    record.playerNames = {"Ana", "Bea"};
    record.humanPlayerCount = 2;
    record.humanPlayersMax = 4;
    record.visibility = visibility;
    record.version = ferun::core::Version("1.14.2", "", "^/branches/1.14.2", "11697P", "Release");
    return record.getLobbyData();
}

// A host and a guest who are friends on one scripted service, both started, the guest reading
// lobbies through the game's check.
class SteamLobbies : public testing::Test {
protected:
    SteamLobbies() : host(service), guest(service)
    {
        host.sdk->setAppID(appID);
        guest.sdk->setAppID(appID);
        host.start();
        guest.start();
        host.matchmaking().getListeners().add(hostMessages);
        guest.matchmaking().getListeners().add(guestMessages);
        guest.matchmaking().setLobbyDataCheck(&ServerInfoMessage::checkLobbyData);
    }

    void tick(int frames = 1)
    {
        for (int frame = 0; frame < frames; ++frame) {
            host.tick();
            guest.tick();
        }
    }

    // The host's new lobby with its data written.
    SteamID hostLobby(LobbyVisibility visibility, const LobbyData& data)
    {
        host.matchmaking().createLobby(visibility, 4);
        tick();
        host.matchmaking().setLobbyData(data);
        tick();
        hostMessages.take();
        guestMessages.take();
        return host.matchmaking().getLobbyID();
    }

    // The guest's friend, the host, playing this game in that lobby.
    void befriendHost(SteamID lobbyID, GameID gameID = appID)
    {
        guest.sdk->addFriend({host.sdk->getUserID(), true, gameID, lobbyID});
    }

    Lines lines() const { return platformLines(capture.getLines()); }
    Lines lastLines(std::size_t count) const
    {
        const Lines all = lines();
        return Lines(all.end() - static_cast<long>(std::min(count, all.size())), all.end());
    }

    LogCapture capture;
    std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
    Player host;
    Player guest;
    Recorder hostMessages;
    Recorder guestMessages;
};

} // namespace

TEST(SteamMatchmaking, LobbyTypesAndValidIDs)
{
    EXPECT_EQ(Matchmaking::getLobbyType(LobbyVisibility::FriendsOnly), LobbyType::FriendsOnly);
    EXPECT_EQ(Matchmaking::getLobbyType(LobbyVisibility::Private), LobbyType::Private);
    EXPECT_EQ(Matchmaking::getLobbyType(LobbyVisibility::Public), LobbyType::Public);
    EXPECT_EQ(Matchmaking::getLobbyType(static_cast<LobbyVisibility>(3)), LobbyType::Invisible);
    EXPECT_EQ(Matchmaking::getLobbyType(static_cast<LobbyVisibility>(-1)), LobbyType::Invisible);

    // Account id in bits 0-31, instance 32-51, account type 52-55, universe 56-63.
    const auto id = [](std::uint64_t universe, std::uint64_t type, std::uint64_t instance, std::uint64_t account) {
        return universe << 56 | type << 52 | instance << 32 | account;
    };
    struct Case {
        SteamID id;
        bool valid;
    };
    for (const Case& test : std::vector<Case>{
             {0, false},
             {id(1, 8, 0x20000, 5), true},   // a lobby
             {id(1, 1, 1, 5), true},         // a user
             {id(1, 1, 4, 5), true},
             {id(1, 1, 5, 5), false},        // a user's instance above 4
             {id(1, 1, 1, 0), false},        // a user without an account
             {id(0, 8, 0x20000, 5), false},  // no universe
             {id(5, 8, 0x20000, 5), false},
             {id(4, 8, 0, 0), true},
             {id(1, 0, 0, 5), false},        // no account type
             {id(1, 11, 0, 5), false},
             {id(1, 10, 7, 0), true},
             {id(1, 7, 0, 5), true},
             {id(1, 7, 1, 5), false},
             {id(1, 7, 0, 0), false},
             {id(1, 3, 9, 0), false},
             {id(1, 3, 9, 1), true},
             {~std::uint64_t(0), false},
         }) {
        EXPECT_EQ(Matchmaking::isValidSteamID(test.id), test.valid) << std::hex << test.id;
    }
}

TEST_F(SteamLobbies, HostAndGuestMeetThroughAnInvitation)
{
    const LobbyData data = makeGameData(2);
    host.matchmaking().createLobby(LobbyVisibility::Public, 4);
    EXPECT_EQ(host.sdk->getCalls("createLobby"), Lines{"createLobby 2 4"});
    EXPECT_EQ(host.matchmaking().getLobbyID(), 0u);
    tick();
    const SteamID id = host.matchmaking().getLobbyID();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(hostMessages.take(), Lines{"LobbyCreated"});
    EXPECT_EQ(lastLines(2), (Lines{"[Steam] Creating lobby (visibility = 2, maxMembers = 4).",
                                   "[Steam] Created lobby " + quoted(id) + "."}));

    // The host answers the creation by writing the visibility and the data, pair by pair.
    host.matchmaking().setLobbyVisibility(LobbyVisibility::FriendsOnly);
    host.matchmaking().setLobbyData(data);
    EXPECT_EQ(host.matchmaking().getLobbyData(), data);
    EXPECT_EQ(host.sdk->getCalls("setLobbyType"), Lines{"setLobbyType " + std::to_string(id) + " 1"});
    EXPECT_EQ(host.sdk->getCalls("setLobbyData").size(), data.size());
    EXPECT_EQ(service->findLobby(id)->data.size(), data.size());
    host.matchmaking().showInviteDialog();
    EXPECT_EQ(host.sdk->getCalls("activateGameOverlayInviteDialog"),
              Lines{"activateGameOverlayInviteDialog " + std::to_string(id)});

    // The guest accepts in the overlay and enters with the next frame.
    guest.sdk->acceptJoinRequest(id);
    tick();
    EXPECT_EQ(guest.matchmaking().getLobbyID(), 0u);
    EXPECT_EQ(lastLines(2), (Lines{"[Steam] Accepted lobby join request.", "[Steam] Joining lobby " + quoted(id) + "."}));
    tick();
    EXPECT_EQ(guestMessages.take(), Lines{"LobbyJoined"});
    EXPECT_EQ(guest.matchmaking().getLobbyID(), id);
    EXPECT_EQ(guest.matchmaking().getLobbyData(), data);
    EXPECT_EQ(lines().back(), "[Steam] Joined lobby " + quoted(id) + ".");
    // What the connection flow reads back is the host's record.
    const ServerInfoMessage record(guest.matchmaking().getLobbyData());
    EXPECT_EQ(record.address, "203.0.113.7");
    EXPECT_EQ(record.port, 6120u);
    EXPECT_EQ(record.name, "Dusk, \"the\" game");
    EXPECT_EQ(record.playerNames, (std::vector<std::string>{"Ana", "Bea"}));
    EXPECT_EQ(record.version.getString(), "1.14.2");

    // Leaving: two lines, the call, the message; a second leave does nothing at all.
    guest.matchmaking().leaveLobby();
    EXPECT_EQ(lastLines(2), (Lines{"[Steam] Leaving lobby " + quoted(id) + ".", "[Steam] Left lobby " + quoted(id) + "."}));
    EXPECT_EQ(guest.sdk->getCalls("leaveLobby"), Lines{"leaveLobby " + std::to_string(id)});
    EXPECT_EQ(guest.matchmaking().getLobbyID(), 0u);
    EXPECT_TRUE(guest.matchmaking().getLobbyData().empty());
    EXPECT_EQ(guestMessages.take(), Lines{"LobbyLeft"});
    const std::size_t count = capture.getLines().size();
    guest.matchmaking().leaveLobby();
    EXPECT_EQ(capture.getLines().size(), count);
    EXPECT_TRUE(guestMessages.take().empty());
    EXPECT_TRUE(getWarnings(capture).empty());
}

TEST_F(SteamLobbies, CreationRules)
{
    // A failed creation changes nothing and tells no listener.
    host.sdk->failNext("createLobby", resultNoConnection);
    host.matchmaking().createLobby(LobbyVisibility::Private, 4);
    EXPECT_EQ(host.sdk->getCalls("createLobby"), Lines{"createLobby 0 4"});
    tick();
    EXPECT_EQ(getWarnings(capture), Lines{"[Steam] Failed creating lobby \"0\": 3."});
    EXPECT_EQ(host.matchmaking().getLobbyID(), 0u);
    EXPECT_TRUE(hostMessages.take().empty());

    // Data given without a lobby is kept and blocks a creation; so does a lobby held. The line
    // comes first, then the assertion, and nothing is asked of the library.
    host.matchmaking().setLobbyData({{"name", "x"}});
    EXPECT_EQ(getWarnings(capture).back(), "Failed setting lobby data: name: x");
    host.sdk->clearCalls();
    EXPECT_TRUE(endsWith(messageOf([&] { host.matchmaking().createLobby(LobbyVisibility::Public, 4); }),
                         "Assertion \"lobbyData.empty()\" failed."));
    EXPECT_EQ(lines().back(), "[Steam] Creating lobby (visibility = 2, maxMembers = 4).");
    guest.matchmaking().createLobby(static_cast<LobbyVisibility>(7), 2);
    tick();
    EXPECT_EQ(guest.sdk->getCalls("createLobby"), Lines{"createLobby 3 2"});
    EXPECT_TRUE(endsWith(messageOf([&] { guest.matchmaking().createLobby(LobbyVisibility::Public, 4); }),
                         "Assertion \"lobbyID == 0\" failed."));
    EXPECT_TRUE(host.sdk->getCalls().empty());
}

TEST_F(SteamLobbies, FailedEntriesAndWritesAreWarningsOnly)
{
    const SteamID id = hostLobby(LobbyVisibility::Public, makeGameData(2));
    guest.matchmaking().joinLobby(id);
    tick();
    ASSERT_EQ(guest.matchmaking().getLobbyID(), id);
    guestMessages.take();

    // A failed entry keeps the current lobby but not its data.
    guest.sdk->failNext("joinLobby", static_cast<Result>(enterResponseFull));
    guest.matchmaking().joinLobby(12345);
    tick();
    EXPECT_EQ(getWarnings(capture), Lines{"[Steam] Failed joining lobby \"12345\": 4."});
    EXPECT_EQ(guest.matchmaking().getLobbyID(), id);
    EXPECT_TRUE(guest.matchmaking().getLobbyData().empty());
    EXPECT_TRUE(guestMessages.take().empty());

    // The host's failed writes go on with the next pair; the guest may not write at all.
    host.sdk->failNext("setLobbyData");
    host.matchmaking().setLobbyData({{"a", "1"}, {"b", "2"}});
    host.sdk->failNext("setLobbyType");
    host.matchmaking().setLobbyVisibility(LobbyVisibility::Private);
    guest.matchmaking().setLobbyVisibility(static_cast<LobbyVisibility>(-5));
    const Lines warnings = getWarnings(capture);
    EXPECT_EQ(Lines(warnings.begin() + 1, warnings.end()),
              (Lines{"Failed setting lobby data: a: 1", "[Steam] Failed setting lobby visibility: 1",
                     "[Steam] Failed setting lobby visibility: -5"}));
    EXPECT_EQ(service->findLobby(id)->data.back(), (std::pair<std::string, std::string>{"b", "2"}));
    EXPECT_EQ(guest.sdk->getCalls("setLobbyType"), Lines{"setLobbyType " + std::to_string(id) + " 3"});

    // A lobby that does not exist answers with its own response.
    guest.matchmaking().leaveLobby();
    guest.matchmaking().joinLobby(99);
    tick();
    EXPECT_EQ(getWarnings(capture).back(), "[Steam] Failed joining lobby \"99\": 2.");
}

TEST_F(SteamLobbies, EnteringAnotherLobbyLeavesTheCurrentOne)
{
    const SteamID first = hostLobby(LobbyVisibility::Public, makeGameData(2));
    Player other(service);
    other.start();
    other.matchmaking().createLobby(LobbyVisibility::Public, 4);
    other.tick();
    other.matchmaking().setLobbyData(makeGameData(2));
    const SteamID second = other.matchmaking().getLobbyID();

    guest.matchmaking().joinLobby(first);
    tick();
    guest.matchmaking().joinLobby(second);
    EXPECT_EQ(guest.matchmaking().getLobbyID(), first);
    tick();
    EXPECT_EQ(guest.matchmaking().getLobbyID(), second);
    EXPECT_EQ(guestMessages.take(), (Lines{"LobbyJoined", "LobbyJoined"}));
    EXPECT_EQ(guest.sdk->getCalls("leaveLobby"), Lines{"leaveLobby " + std::to_string(first)});
    EXPECT_EQ(service->findLobby(first)->members.size(), 1u);
    EXPECT_EQ(lastLines(3), (Lines{"[Steam] Joined lobby " + quoted(second) + ".",
                                   "[Steam] Leaving lobby " + quoted(first) + ".",
                                   "[Steam] Left lobby " + quoted(first) + "."}));

    // Entering the current lobby again reads it again and leaves nothing.
    guest.matchmaking().joinLobby(second);
    tick();
    EXPECT_EQ(guest.matchmaking().getLobbyID(), second);
    EXPECT_EQ(guest.sdk->getCalls("leaveLobby").size(), 1u);
}

TEST_F(SteamLobbies, TheCommandLineNamesTheLobby)
{
    struct Case {
        Lines arguments;
        Lines joins;
    };
    for (const Case& test : std::vector<Case>{
             {{"+connect_lobby"}, {}},
             {{"-x", "+connect_lobby", "123"}, {"joinLobby 123"}},
             {{"+connect_lobby", "123", "+connect_lobby", "456"}, {"joinLobby 123"}},
             {{"+CONNECT_LOBBY", "123"}, {}},
             {{"+connect_lobby", "18446744073709551615"}, {"joinLobby 18446744073709551615"}},
             {{"+connect_lobby", "18446744073709551616"}, {}},
             {{"+connect_lobby", "12a"}, {}},
             {{"+connect_lobby", "-1"}, {}},
             {{"+connect_lobby", " 1"}, {}},
             {{"+connect_lobby", ""}, {}},
             {{}, {}},
         }) {
        guest.sdk->clearCalls();
        const std::size_t warnings = getWarnings(capture).size();
        guest.matchmaking().joinLobbyFromCommandLine(test.arguments);
        EXPECT_EQ(guest.sdk->getCalls("joinLobby"), test.joins) << testing::PrintToString(test.arguments);
        const bool named = std::find(test.arguments.begin(), test.arguments.end(), "+connect_lobby") !=
                           test.arguments.end();
        const bool refused = test.joins.empty() && named && test.arguments.back() != "+connect_lobby";
        EXPECT_EQ(getWarnings(capture).size(), warnings + (refused ? 1 : 0)) << testing::PrintToString(test.arguments);
    }
    EXPECT_EQ(getWarnings(capture).back(), "[Steam] The lobby to join on the command line is not a decimal number.");
}

TEST_F(SteamLobbies, FriendsLobbiesOpenToFriendsAreListed)
{
    const SteamID open = hostLobby(LobbyVisibility::FriendsOnly, makeGameData(0));
    Player publicHost(service);
    publicHost.sdk->setAppID(appID);
    publicHost.start();
    publicHost.matchmaking().createLobby(LobbyVisibility::Public, 4);
    publicHost.tick();
    publicHost.matchmaking().setLobbyData(makeGameData(2));
    const SteamID closed = publicHost.matchmaking().getLobbyID();

    const GameID otherGame = 2411;
    guest.sdk->addFriend({1, true, appID, open});
    guest.sdk->addFriend({2, true, appID, closed});
    guest.sdk->addFriend({3, true, otherGame, open});
    // Only the low 24 bits of a game id name the application.
    guest.sdk->addFriend({4, true, (GameID(1) << 24) | appID, open});
    guest.sdk->addFriend({5, true, appID, 0});
    guest.sdk->addFriend({6, false, appID, open});
    const SteamID vanished = service->makeLobbyID();
    guest.sdk->addFriend({7, true, appID, vanished});
    guest.sdk->clearCalls();
    guest.matchmaking().requestFriendsOnlyLobbyData();
    EXPECT_EQ(guest.sdk->getCalls("requestLobbyData"),
              (Lines{"requestLobbyData " + std::to_string(open), "requestLobbyData " + std::to_string(closed),
                     "requestLobbyData " + std::to_string(open), "requestLobbyData " + std::to_string(vanished)}));
    EXPECT_EQ(guest.sdk->getCalls("getFriendCount"), Lines{"getFriendCount 4"});
    EXPECT_EQ(lines().back(), "[Steam] Requesting friends only lobby data ...");
    tick();
    // The public lobby is not listed; the vanished one is a warning; the open one is listed
    // once for each friend in it, with its own copy of the data.
    EXPECT_EQ(guestMessages.take(),
              (Lines{"LobbyDataUpdated " + std::to_string(open), "LobbyDataUpdated " + std::to_string(open)}));
    EXPECT_EQ(guestMessages.friendLobbies.front(), makeGameData(0));
    EXPECT_EQ(getWarnings(capture), Lines{"[Steam] RequestLobbyData() called on a lobby that no longer exists."});
    // Friends' lobbies never touch the guest's own.
    EXPECT_EQ(guest.matchmaking().getLobbyID(), 0u);
    EXPECT_TRUE(guest.matchmaking().getLobbyData().empty());

    guest.sdk->failNext("requestLobbyData");
    guest.matchmaking().requestFriendsOnlyLobbyData();
    EXPECT_EQ(getWarnings(capture).back(), "[Steam] Failed requesting lobby " + quoted(open) + " data.");
    EXPECT_EQ(guest.sdk->getCalls("requestLobbyData").size(), 8u);
}

TEST_F(SteamLobbies, KeysDifferingInLetterCaseAreOneKeyAndTheFirstWins)
{
    const SteamID id = hostLobby(LobbyVisibility::FriendsOnly, {});
    service->setLobbyData(id, "visibility", "0");
    service->setLobbyData(id, "Visibility", "2");
    service->setLobbyData(id, "PORT", "6121");
    befriendHost(id);
    guest.matchmaking().requestFriendsOnlyLobbyData();
    tick();
    ASSERT_EQ(guestMessages.take(), Lines{"LobbyDataUpdated " + std::to_string(id)});
    const LobbyData& data = guestMessages.friendLobbies.back();
    EXPECT_EQ(data.size(), 2u);
    EXPECT_EQ(data.at("VISIBILITY"), "0");
    EXPECT_EQ(ServerInfoMessage(data).port, 6121u);

    // A friend's lobby whose first visibility pair is not "0" is not listed, without a word.
    service->findLobby(id)->data = {{"Visibility", "1"}, {"visibility", "0"}};
    guest.matchmaking().requestFriendsOnlyLobbyData();
    service->findLobby(id)->data = {{"visibility", "0 "}};
    guest.matchmaking().requestFriendsOnlyLobbyData();
    tick();
    EXPECT_TRUE(guestMessages.take().empty());
    EXPECT_TRUE(getWarnings(capture).empty());
}

// Other players' data is outside input: what the game cannot read drops the lobby from the list
// or, once entered, leaves it again, with a warning and never an exception.
TEST_F(SteamLobbies, HostileLobbyDataDropsTheLobby)
{
    const SteamID id = hostLobby(LobbyVisibility::FriendsOnly, makeGameData(0));
    befriendHost(id);
    const std::string prefix = "[Steam] Dropped lobby " + quoted(id) + ": ";
    const std::string record = "Could not construct ServerInfoMessage from lobbyData: ";
    struct Case {
        std::string key;
        std::string value;
        std::string problem;
    };
    for (const Case& test : std::vector<Case>{
             {"port", "61x", record + "\"port\" is not an unsigned 32-bit number."},
             {"port", "65536", record + "\"port\" is not a port number."},
             {"connectionIDOnRelay", "-3", record + "\"connectionIDOnRelay\" is not an unsigned 32-bit number."},
             {"humanPlayerCount", "4294967296", record + "\"humanPlayerCount\" is not an unsigned 32-bit number."},
             {"humanPlayersMax", "", record + "\"humanPlayersMax\" is not an unsigned 32-bit number."},
             {"versionString", "1.14.x", record + "\"versionString\" is not a version."},
             {"visibility", "0", ""},
             {"playerNames", "Ana\\", record.substr(0, record.size() - 2)},
         }) {
        SCOPED_TRACE(test.key + "=" + test.value);
        const std::size_t before = getWarnings(capture).size();
        const auto newWarnings = [&] {
            const Lines all = getWarnings(capture);
            return Lines(all.begin() + static_cast<long>(before), all.end());
        };
        LobbyData data = makeGameData(0);
        data[test.key] = test.value;
        service->findLobby(id)->data.assign(data.begin(), data.end());

        guest.matchmaking().requestFriendsOnlyLobbyData();
        tick();
        const Lines warnings = newWarnings();
        if (test.problem.empty()) {
            EXPECT_EQ(guestMessages.take().size(), 1u);
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        EXPECT_TRUE(guestMessages.take().empty());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind(prefix + test.problem, 0), 0u) << warnings[0];

        // Entered, the lobby is left again at once and never announced.
        guest.matchmaking().joinLobby(id);
        tick();
        EXPECT_EQ(guest.matchmaking().getLobbyID(), 0u);
        EXPECT_TRUE(guest.matchmaking().getLobbyData().empty());
        EXPECT_TRUE(guestMessages.take().empty());
        EXPECT_EQ(service->findLobby(id)->members.size(), 1u);
        EXPECT_EQ(newWarnings().size(), 2u);
        EXPECT_EQ(lines().back(), "[Steam] Left lobby " + quoted(id) + ".");
    }
}

TEST_F(SteamLobbies, LobbyDataIsBoundedByTheBuffersAndACount)
{
    const SteamID id = hostLobby(LobbyVisibility::FriendsOnly, {});
    befriendHost(id);
    // A host of another make writes more than the platform's buffers hold: the texts come cut.
    ScriptedService::Lobby& lobby = *service->findLobby(id);
    lobby.data = {{"visibility", "0"}, {std::string(300, 'k'), "v"}, {"name", std::string(9000, 'n')}};
    guest.matchmaking().requestFriendsOnlyLobbyData();
    tick();
    ASSERT_EQ(guestMessages.take().size(), 1u);
    const LobbyData& data = guestMessages.friendLobbies.back();
    EXPECT_EQ(data.at(std::string(254, 'k')), "v");
    EXPECT_EQ(data.at("name"), std::string(8191, 'n'));

    // More pairs than any game of ours writes: dropped before a single pair is read.
    lobby.data.clear();
    lobby.data.emplace_back("visibility", "0");
    for (int index = 1; index < 65; ++index) {
        lobby.data.emplace_back("key" + std::to_string(index), "v");
    }
    guest.sdk->clearCalls();
    guest.matchmaking().requestFriendsOnlyLobbyData();
    tick();
    EXPECT_TRUE(guestMessages.take().empty());
    EXPECT_TRUE(guest.sdk->getCalls("getLobbyDataByIndex").empty());
    EXPECT_EQ(getWarnings(capture).back(),
              "[Steam] Dropped lobby " + quoted(id) + ": it holds 65 pairs of data, more than 64.");
    // 64 pairs are read.
    lobby.data.pop_back();
    guest.matchmaking().requestFriendsOnlyLobbyData();
    tick();
    EXPECT_EQ(guestMessages.take().size(), 1u);
    EXPECT_EQ(guestMessages.friendLobbies.back().size(), 64u);
}
