#include "Players.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

using namespace ferun::test::eos;
using ferun::distribution::LobbyData;
using ferun::distribution::LobbyVisibility;
using ferun::test::endsWith;
using ferun::test::getWarnings;
using ferun::test::LogCapture;
using ferun::test::messageOf;

namespace {

using LobbyLines = std::vector<std::string>;

// A host and a guest of one scripted service, both logged in.
class EOSLobbies : public testing::Test {
protected:
    EOSLobbies() : core({"-EpicPortal"}), host(core, service), guest(core, service)
    {
        host.logIn("host");
        guest.logIn("guest");
        host.matchmaking().getListeners().add(hostMessages);
        guest.matchmaking().getListeners().add(guestMessages);
    }

    ~EOSLobbies() override
    {
        // Whatever a test did, the library's copies all went back.
        host.distribution->quit();
        guest.distribution->quit();
        EXPECT_TRUE(host.sdk->getLiveHandles().empty());
        EXPECT_TRUE(guest.sdk->getLiveHandles().empty());
    }

    void tick(int frames = 1)
    {
        for (int frame = 0; frame < frames; ++frame) {
            host.tick();
            guest.tick();
        }
    }

    // The host's new lobby with its data published.
    std::string hostLobby(const LobbyData& data)
    {
        host.matchmaking().createLobby(LobbyVisibility::Public, 8);
        tick();
        host.matchmaking().setLobbyData(data);
        tick();
        hostMessages.take();
        return host.matchmaking().getLobbyID();
    }

    std::vector<std::string> members(const std::string& lobbyID)
    {
        std::vector<std::string> names;
        if (const ScriptedService::Lobby* lobby = service->findLobby(lobbyID)) {
            for (const auto& [sdk, user] : lobby->members) {
                names.push_back(sdk == host.sdk.get() ? "host" : "guest");
            }
        }
        return names;
    }

    LobbyLines lines() const { return platformLines(capture.getLines()); }

    LogCapture capture;
    std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
    TestCore core;
    Player host;
    Player guest;
    Recorder hostMessages;
    Recorder guestMessages;
};

const LobbyData gameData = {{"address", "203.0.113.7"},
                            {"port", "6120"},
                            {"name", "Dusk, \"the\" game"},
                            {"playerNames", "Ana,Bea"},
                            {"versionString", "1.14.2"}};

} // namespace

TEST_F(EOSLobbies, VisibilityGivesThePermissionLevel)
{
    const std::vector<std::pair<std::int32_t, std::string>> cases = {{0, "1"}, {1, "2"}, {2, "0"}, {3, "0"}};
    for (const auto& [visibility, permission] : cases) {
        host.sdk->clearCalls();
        host.matchmaking().createLobby(static_cast<LobbyVisibility>(visibility), 8);
        EXPECT_EQ(lines().back(), "[EOS] Creating lobby (visibility = " + std::to_string(visibility) +
                                      ", maxMembers = 8) ...");
        EXPECT_EQ(host.sdk->getCalls("createLobby"),
                  LobbyLines{"createLobby user=" + std::to_string(host.user().getProductUserID().value) +
                        " maxMembers=8 permission=" + permission + " presence=1 invites=0 joinByID=0"});
        EXPECT_TRUE(host.matchmaking().getLobbyID().empty());
        tick();
        const std::string id = host.matchmaking().getLobbyID();
        EXPECT_EQ(lines().back(), "[EOS] Created lobby \"" + id + "\".");
        EXPECT_EQ(hostMessages.take(), LobbyLines{"LobbyCreated"});
        EXPECT_EQ(std::to_string(static_cast<int>(service->findLobby(id)->permissionLevel)), permission);
        host.matchmaking().leaveLobby();
        tick();
        EXPECT_EQ(hostMessages.take(), LobbyLines{"LobbyLeft"});
    }

    // A change of visibility changes the level of the lobby held.
    const std::string id = hostLobby({});
    host.matchmaking().setLobbyVisibility(LobbyVisibility::Private);
    tick();
    EXPECT_EQ(service->findLobby(id)->permissionLevel, PermissionLevel::InviteOnly);
    host.sdk->failNext("setPermissionLevel", ScriptedSDK::invalidParameters);
    EXPECT_TRUE(endsWith(messageOf([&] { host.matchmaking().setLobbyVisibility(LobbyVisibility::Public); }),
                         "EOS_LobbyModification_SetPermissionLevel InvalidParameters."));
    EXPECT_EQ(service->findLobby(id)->permissionLevel, PermissionLevel::InviteOnly);
}

TEST_F(EOSLobbies, CreationRules)
{
    // A failed creation changes nothing and tells no listener.
    host.sdk->failNext("createLobby", ScriptedSDK::noConnection);
    host.matchmaking().createLobby(LobbyVisibility::FriendsOnly, 4);
    tick();
    EXPECT_EQ(getWarnings(capture), LobbyLines{"[EOS] Failed creating lobby: NoConnection."});
    EXPECT_TRUE(host.matchmaking().getLobbyID().empty());
    EXPECT_TRUE(hostMessages.take().empty());

    // Data given without a lobby stays, and blocks a creation like a lobby held does.
    host.matchmaking().setLobbyData({{"name", "x"}});
    EXPECT_EQ(getWarnings(capture).back(), "[EOS] EOS_Lobby_UpdateLobbyModification: NotFound.");
    EXPECT_EQ(host.matchmaking().getLobbyData(), (LobbyData{{"name", "x"}}));
    host.sdk->clearCalls();
    EXPECT_TRUE(endsWith(messageOf([&] { host.matchmaking().createLobby(LobbyVisibility::Public, 4); }),
                         "Assertion \"lobbyData.empty()\" failed."));

    Player other(core, service);
    other.logIn("other");
    other.matchmaking().createLobby(LobbyVisibility::Public, 4);
    other.tick();
    EXPECT_TRUE(endsWith(messageOf([&] { other.matchmaking().createLobby(LobbyVisibility::Public, 4); }),
                         "Assertion \"lobbyID.empty()\" failed."));
    // Nothing was logged or asked of the library before the assertions.
    EXPECT_TRUE(host.sdk->getCalls().empty());
    const LobbyLines all = lines();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const std::string& line) { return line.rfind("[EOS] Creating lobby", 0) == 0; }),
              2);
    other.distribution->quit();
}

TEST_F(EOSLobbies, HostAndGuestMeet)
{
    const std::string id = hostLobby(gameData);
    EXPECT_EQ(host.matchmaking().getLobbyData(), gameData);

    guest.sdk->clearCalls();
    guest.matchmaking().joinLobby(id);
    EXPECT_EQ(guest.matchmaking().getLobbyID(), id);
    EXPECT_EQ(guest.sdk->getCalls(), (LobbyLines{"createLobbySearch maxResults=1", "setSearchLobbyID lobby=" + id,
                                            "findLobbies user=" + std::to_string(guest.user().getProductUserID().value)}));
    tick();
    EXPECT_TRUE(guestMessages.take().empty());
    tick();
    EXPECT_EQ(guestMessages.take(), LobbyLines{"LobbyJoined"});
    EXPECT_EQ(guest.matchmaking().getLobbyID(), id);
    EXPECT_EQ(guest.matchmaking().getLobbyData(), gameData);
    EXPECT_EQ(members(id), (LobbyLines{"host", "guest"}));
    EXPECT_EQ(guest.sdk->getCalls("joinLobby"),
              LobbyLines{"joinLobby lobby=" + id + " user=" + std::to_string(guest.user().getProductUserID().value) +
                    " presence=1"});
    const LobbyLines joined = lines();
    EXPECT_EQ(LobbyLines(joined.end() - 2, joined.end()),
              (LobbyLines{"[EOS] Joining lobby \"" + id + "\" ...", "[EOS] Joined lobby \"" + id + "\"."}));

    // The host's changes reach the guest; an empty value removes its attribute.
    LobbyData changed = gameData;
    changed["PORT"] = "6121";
    changed["playerNames"] = "";
    changed["turn"] = "3";
    host.matchmaking().setLobbyData(changed);
    EXPECT_EQ(host.sdk->getCalls("removeAttribute"), LobbyLines{"removeAttribute key=playerNames"});
    tick();
    LobbyData expected = gameData;
    expected.erase("playerNames");
    expected["port"] = "6121";
    expected["turn"] = "3";
    EXPECT_EQ(guest.matchmaking().getLobbyData(), expected);

    // An update of another lobby, or of the same id in other letter case, is not read.
    service->setAttribute(id, {"turn", AttributeType::String, "4"});
    guest.sdk->queueLobbyUpdate("LOBBY" + id.substr(5));
    guest.sdk->queueLobbyUpdate("lobby-999");
    tick();
    EXPECT_EQ(guest.matchmaking().getLobbyData().at("turn"), "3");
    service->notifyUpdate(id);
    tick();
    EXPECT_EQ(guest.matchmaking().getLobbyData().at("turn"), "4");
    EXPECT_TRUE(getWarnings(capture).empty());
}

TEST_F(EOSLobbies, SettingDataFollowsTheAttributeRules)
{
    hostLobby({});
    const std::string longKey(65, 'k');
    host.sdk->clearCalls();
    host.matchmaking().setLobbyData({{"", "skipped"}, {"a", "1"}, {"b", ""}, {longKey, ""}, {"c", "3"}});
    EXPECT_EQ(host.sdk->getCalls(),
              (LobbyLines{"updateLobbyModification lobby=" + host.matchmaking().getLobbyID() + " user=" +
                         std::to_string(host.user().getProductUserID().value),
                     "addAttribute key=a type=3 visibility=0", "removeAttribute key=b",
                     "addAttribute key=c type=3 visibility=0", "removeAttribute key=" + longKey, "updateLobby",
                     "releaseLobbyModification"}));

    // A long key with a value stops the update after the keys before it.
    host.sdk->clearCalls();
    EXPECT_TRUE(endsWith(messageOf([&] { host.matchmaking().setLobbyData({{"a", "1"}, {longKey, "v"}, {"z", "2"}}); }),
                         "Assertion \"data.first.size() <= EOS_LOBBYMODIFICATION_MAX_ATTRIBUTE_LENGTH\" failed."));
    EXPECT_EQ(host.sdk->getCalls("addAttribute"), LobbyLines{"addAttribute key=a type=3 visibility=0"});
    const LobbyLines calls = host.sdk->getCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "updateLobby"), 0);
    EXPECT_EQ(calls.back(), "releaseLobbyModification");

    LobbyData tooMany;
    for (int index = 0; index < 65; ++index) {
        tooMany["key" + std::to_string(index)] = "v";
    }
    EXPECT_TRUE(endsWith(messageOf([&] { host.matchmaking().setLobbyData(tooMany); }),
                         "Assertion \"lobbyData.size() <= EOS_LOBBYMODIFICATION_MAX_ATTRIBUTES\" failed."));
    EXPECT_EQ(host.matchmaking().getLobbyData(), tooMany);

    host.sdk->failNext("addAttribute", ScriptedSDK::limitExceeded);
    EXPECT_TRUE(endsWith(messageOf([&] { host.matchmaking().setLobbyData({{"a", "1"}}); }),
                         "[EOS] EOS_LobbyModification_AddAttribute LimitExceeded."));
    host.sdk->failNext("removeAttribute", ScriptedSDK::invalidParameters);
    EXPECT_TRUE(endsWith(messageOf([&] { host.matchmaking().setLobbyData({{"a", ""}}); }),
                         "[EOS] EOS_LobbyModification_RemoveAttribute InvalidParameters."));

    // Without a modification the data is still the new one; a failed update is only logged.
    host.sdk->failNext("updateLobbyModification", ScriptedSDK::noConnection);
    host.matchmaking().setLobbyData({{"name", "new"}});
    EXPECT_EQ(host.matchmaking().getLobbyData(), (LobbyData{{"name", "new"}}));
    host.sdk->failNext("updateLobby", ScriptedSDK::noConnection);
    host.matchmaking().setLobbyData({{"name", "newer"}});
    tick();
    EXPECT_EQ(getWarnings(capture), (LobbyLines{"[EOS] EOS_Lobby_UpdateLobbyModification: NoConnection.",
                                           "[EOS] Failed updating lobby: NoConnection."}));
}

TEST_F(EOSLobbies, Leaving)
{
    // Nothing held: nothing happens.
    const std::size_t before = lines().size();
    host.matchmaking().leaveLobby();
    EXPECT_EQ(lines().size(), before);

    const std::string id = hostLobby(gameData);
    guest.matchmaking().joinLobby(id);
    tick(2);
    guestMessages.take();
    guest.matchmaking().leaveLobby();
    // Gone at once; the listeners hear of it when the service confirms.
    EXPECT_TRUE(guest.matchmaking().getLobbyID().empty());
    EXPECT_TRUE(guest.matchmaking().getLobbyData().empty());
    EXPECT_EQ(lines().back(), "[EOS] Leaving lobby \"" + id + "\" ...");
    EXPECT_TRUE(guestMessages.take().empty());
    tick();
    EXPECT_EQ(guestMessages.take(), LobbyLines{"LobbyLeft"});
    EXPECT_EQ(lines().back(), "[EOS] Left lobby \"" + id + "\".");
    EXPECT_EQ(members(id), LobbyLines{"host"});

    host.sdk->failNext("leaveLobby", ScriptedSDK::noConnection);
    host.matchmaking().leaveLobby();
    tick();
    EXPECT_TRUE(hostMessages.take().empty());
    EXPECT_EQ(getWarnings(capture), LobbyLines{"[EOS] Failed leaving lobby: NoConnection."});
}

TEST_F(EOSLobbies, JoiningWhileHostingLeavesFirst)
{
    const std::string hosted = hostLobby(gameData);
    guest.matchmaking().createLobby(LobbyVisibility::Public, 2);
    tick();
    const std::string other = guest.matchmaking().getLobbyID();

    host.matchmaking().joinLobby(other);
    EXPECT_TRUE(host.matchmaking().getLobbyData().empty());
    const LobbyLines afterJoin = lines();
    EXPECT_EQ(LobbyLines(afterJoin.end() - 2, afterJoin.end()),
              (LobbyLines{"[EOS] Leaving lobby \"" + hosted + "\" ...", "[EOS] Joining lobby \"" + other + "\" ..."}));
    tick(2);
    EXPECT_EQ(hostMessages.take(), (LobbyLines{"LobbyLeft", "LobbyJoined"}));
    EXPECT_EQ(host.matchmaking().getLobbyID(), other);
    EXPECT_EQ(service->findLobby(hosted), nullptr);
}

TEST_F(EOSLobbies, FailedSearchesAndJoins)
{
    guest.matchmaking().joinLobby("lobby-999");
    tick();
    // Found nothing: the search went well, and says so.
    EXPECT_EQ(getWarnings(capture), LobbyLines{"[EOS] Failed finding lobby to join: Success."});
    EXPECT_TRUE(guest.matchmaking().getLobbyID().empty());

    guest.sdk->failNext("findLobbies", ScriptedSDK::noConnection);
    guest.matchmaking().joinLobby("lobby-999");
    tick();
    EXPECT_EQ(getWarnings(capture).back(), "[EOS] Failed finding lobby to join: NoConnection.");

    const std::string id = hostLobby(gameData);
    guest.sdk->failNext("joinLobby", ScriptedSDK::limitExceeded);
    guest.matchmaking().joinLobby(id);
    tick(2);
    EXPECT_EQ(getWarnings(capture).back(), "[EOS] Failed joining lobby: LimitExceeded.");
    EXPECT_TRUE(guestMessages.take().empty());
    // Not in a lobby after a failure, so the guest can host.
    EXPECT_TRUE(guest.matchmaking().getLobbyID().empty());
    guest.matchmaking().createLobby(LobbyVisibility::Public, 2);
    tick();
    EXPECT_EQ(guestMessages.take(), LobbyLines{"LobbyCreated"});

    guest.sdk->failNext("createLobbySearch", ScriptedSDK::noConnection);
    EXPECT_TRUE(endsWith(messageOf([&] { guest.matchmaking().joinLobby(id); }),
                         "[EOS] EOS_Lobby_CreateLobbySearch NoConnection."));
    guest.sdk->failNext("setSearchLobbyID", ScriptedSDK::noConnection);
    EXPECT_TRUE(endsWith(messageOf([&] { guest.matchmaking().joinLobby(id); }),
                         "[EOS] EOS_LobbySearch_SetLobbyId NoConnection."));
}

TEST_F(EOSLobbies, InvitationsAndJoinRequestsAccepted)
{
    const std::string id = hostLobby(gameData);
    guest.matchmaking().createLobby(LobbyVisibility::Private, 2);
    tick();
    const std::string own = guest.matchmaking().getLobbyID();
    guestMessages.take();

    guest.sdk->acceptInvite(id);
    tick();
    const LobbyLines accepted = lines();
    EXPECT_EQ(LobbyLines(accepted.end() - 2, accepted.end()),
              (LobbyLines{"[EOS] Accepted lobby invite.", "[EOS] Leaving lobby \"" + own + "\" ..."}));
    tick();
    EXPECT_EQ(guestMessages.take(), (LobbyLines{"LobbyLeft", "LobbyJoined"}));
    EXPECT_EQ(guest.matchmaking().getLobbyID(), id);
    EXPECT_EQ(guest.matchmaking().getLobbyData(), gameData);

    guest.matchmaking().leaveLobby();
    tick();
    guestMessages.take();
    guest.sdk->acceptJoinRequest(id);
    tick(2);
    const LobbyLines requested = lines();
    EXPECT_NE(std::find(requested.begin(), requested.end(), "[EOS] Accepted lobby join game."), requested.end());
    EXPECT_EQ(guestMessages.take(), LobbyLines{"LobbyJoined"});
    EXPECT_EQ(members(id), (LobbyLines{"host", "guest"}));

    guest.sdk->failNext("copyLobbyDetailsByInviteID", ScriptedSDK::notFound);
    guest.sdk->acceptInvite(id);
    EXPECT_TRUE(endsWith(messageOf([&] { tick(); }), "[EOS] EOS_Lobby_CopyLobbyDetailsHandleByInviteId NotFound."));
    guest.sdk->failNext("copyLobbyDetailsByUIEventID", ScriptedSDK::notFound);
    guest.sdk->acceptJoinRequest(id);
    EXPECT_TRUE(endsWith(messageOf([&] { tick(); }), "[EOS] EOS_Lobby_CopyLobbyDetailsHandleByUiEventId NotFound."));
    // The lobby held stays held.
    EXPECT_EQ(guest.matchmaking().getLobbyID(), id);
}

TEST_F(EOSLobbies, HostileLobbiesAreDropped)
{
    struct Case {
        std::string name;
        std::function<void(const std::string& id)> spoil;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"too many attributes",
         [&](const std::string& id) {
             for (int index = 0; index < 60; ++index) {
                 service->setAttribute(id, {"extra" + std::to_string(index), AttributeType::String, "x"});
             }
         },
         "it has 65 attributes, more than 64"},
        {"a number", [&](const std::string& id) { service->setAttribute(id, {"seed", AttributeType::Int64, ""}); },
         "attribute 5 is not a text"},
        {"a long key",
         [&](const std::string& id) { service->setAttribute(id, {std::string(65, 'k'), AttributeType::String, "x"}); },
         "attribute 5 has a key of 65 bytes"},
        {"an empty key", [&](const std::string& id) { service->setAttribute(id, {"", AttributeType::String, "x"}); },
         "attribute 5 has a key of 0 bytes"},
        {"a long value",
         [&](const std::string& id) {
             service->setAttribute(id, {"name", AttributeType::String, std::string(65537, 'n')});
         },
         "attribute 1 has a value of 65537 bytes, more than 65536"},
        {"keys in two cases",
         [&](const std::string& id) { service->setAttribute(id, {"PORT", AttributeType::String, "1"}); },
         "attribute 5 has the key of an earlier one in other letter case"},
    };
    for (const Case& test : cases) {
        const std::string id = hostLobby(gameData);
        test.spoil(id);
        guest.matchmaking().joinLobby(id);
        tick(2);
        EXPECT_EQ(getWarnings(capture).back(), "[EOS] Dropping lobby \"" + id + "\": " + test.reason + ".")
            << test.name;
        EXPECT_TRUE(guest.matchmaking().getLobbyID().empty());
        EXPECT_TRUE(guest.matchmaking().getLobbyData().empty());
        tick();
        // Never announced as joined, so no listener hears that it was left.
        EXPECT_TRUE(guestMessages.take().empty()) << test.name;
        EXPECT_EQ(members(id), LobbyLines{"host"});
        host.matchmaking().leaveLobby();
        tick();
    }
}

TEST_F(EOSLobbies, TheGamesCheckDecidesWhetherTheDataDescribesAGame)
{
    std::vector<LobbyData> checked;
    guest.matchmaking().setLobbyDataCheck([&](const LobbyData& data) -> std::string {
        checked.push_back(data);
        const auto port = data.find("port");
        return port != data.end() && port->second.find_first_not_of("0123456789") == std::string::npos
                   ? ""
                   : "its port is not a number";
    });
    const std::string id = hostLobby(gameData);
    guest.matchmaking().joinLobby(id);
    tick(2);
    EXPECT_EQ(guestMessages.take(), LobbyLines{"LobbyJoined"});
    EXPECT_EQ(checked, std::vector<LobbyData>{gameData});

    // A lobby that turns bad while the guest is in it is left, and the listeners hear so.
    LobbyData spoiled = gameData;
    spoiled["port"] = "61x0";
    host.matchmaking().setLobbyData(spoiled);
    tick();
    EXPECT_EQ(getWarnings(capture), LobbyLines{"[EOS] Dropping lobby \"" + id + "\": its port is not a number."});
    EXPECT_TRUE(guest.matchmaking().getLobbyID().empty());
    tick();
    EXPECT_EQ(guestMessages.take(), LobbyLines{"LobbyLeft"});
}

TEST_F(EOSLobbies, OnlyTheNewestRequestCounts)
{
    const std::string first = hostLobby(gameData);
    Player other(core, service);
    other.logIn("other");
    other.matchmaking().createLobby(LobbyVisibility::Public, 4);
    other.tick();
    const std::string second = other.matchmaking().getLobbyID();

    // Two joins before the first one answers: the guest ends up in the second lobby only.
    guest.matchmaking().joinLobby(first);
    guest.matchmaking().joinLobby(second);
    tick(3);
    EXPECT_EQ(guestMessages.take(), LobbyLines{"LobbyJoined"});
    EXPECT_EQ(guest.matchmaking().getLobbyID(), second);
    EXPECT_EQ(members(first), LobbyLines{"host"});

    // Leaving while the join is on its way: the lobby joined late is left again at once.
    guest.matchmaking().leaveLobby();
    tick();
    guestMessages.take();
    guest.matchmaking().joinLobby(first);
    tick();
    guest.matchmaking().leaveLobby();
    EXPECT_TRUE(guest.matchmaking().getLobbyID().empty());
    tick(2);
    EXPECT_TRUE(guestMessages.take().empty());
    EXPECT_EQ(members(first), LobbyLines{"host"});

    // Two creations before the first answers: the first lobby is left again.
    host.matchmaking().leaveLobby();
    tick();
    hostMessages.take();
    host.matchmaking().createLobby(LobbyVisibility::Public, 4);
    host.matchmaking().createLobby(LobbyVisibility::Public, 4);
    tick(2);
    EXPECT_EQ(hostMessages.take(), LobbyLines{"LobbyCreated"});
    const std::string kept = host.matchmaking().getLobbyID();
    EXPECT_NE(service->findLobby(kept), nullptr);
    EXPECT_EQ(members(kept), LobbyLines{"host"});
    EXPECT_TRUE(getWarnings(capture).empty());
    other.distribution->quit();
    EXPECT_TRUE(other.sdk->getLiveHandles().empty());
}
