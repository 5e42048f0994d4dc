#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/Network/ServerInfoMessage.h"

#include "Support/Distribution/Steam/ScriptedSDK.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Another player's lobby holds any keys and values, as many as they like: a friend's lobby read
// for the server list and a lobby entered are both read without throwing, within the platform's
// buffers and our count of pairs, and whatever reaches the game passes the game's check.
namespace {

using namespace ferun::distribution::steam;
using ferun::distribution::LobbyData;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool isBounded(const LobbyData& data)
{
    if (static_cast<std::int64_t>(data.size()) > ferun::core::limits::maxSteamLobbyDataPairs) {
        return false;
    }
    for (const auto& [key, value] : data) {
        if (key.size() >= lobbyKeyBufferSize || value.size() >= lobbyValueBufferSize) {
            return false;
        }
    }
    return ferun::network::ServerInfoMessage::checkLobbyData(data).empty();
}

class Listed : public MatchmakingListener {
public:
    void onMessage(const MatchmakingLobbyDataUpdatedMessage& message) override
    {
        check(isBounded(message.lobbyData));
        ++count;
    }
    void onMessage(const MatchmakingLobbyJoinedMessage&) override { ++count; }

    int count = 0;
};

struct Players {
    std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
    std::shared_ptr<ScriptedSDK> hostSDK = std::make_shared<ScriptedSDK>(service);
    std::shared_ptr<ScriptedSDK> guestSDK = std::make_shared<ScriptedSDK>(service);
    ferun::distribution::Distribution host{nullptr};
    ferun::distribution::Distribution guest{nullptr};
    Listed listed;
    SteamID lobbyID = 0;

    Players()
    {
        host.getSteam().setSDK(hostSDK);
        guest.getSteam().setSDK(guestSDK);
        host.initializeSteam();
        guest.initializeSteam();
        host.getSteam().getMatchmaking()->createLobby(ferun::distribution::LobbyVisibility::FriendsOnly, 1000);
        host.update();
        lobbyID = host.getSteam().getMatchmaking()->getLobbyID();
        Matchmaking& matchmaking = *guest.getSteam().getMatchmaking();
        matchmaking.setLobbyDataCheck(&ferun::network::ServerInfoMessage::checkLobbyData);
        matchmaking.getListeners().add(listed);
        guestSDK->addFriend({hostSDK->getUserID(), true, guestSDK->getAppID(), lobbyID});
        guestSDK->clearCalls();
    }
};

} // namespace

// The input is key, value, key, value, ... separated by zero bytes; a key of one byte below 16
// stands for one of the record's own keys, so the fuzzer reaches the record's parsers at once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Players* players = [] {
        ferun::core::logger.setLogFile({});
        return new Players();
    }();
    static const char* const keys[] = {"activeMods", "address", "connectionIDOnRelay", "name", "humanPlayerCount",
                                       "humanPlayersMax", "playerNames", "port", "turn", "versionString",
                                       "versionBranch", "versionRevision", "versionBuild", "visibility",
                                       "worldDataChecksum", "VISIBILITY"};
    std::vector<std::string> texts(1);
    for (std::size_t index = 0; index < size; ++index) {
        if (data[index] == 0) {
            texts.emplace_back();
        } else {
            texts.back().push_back(static_cast<char>(data[index]));
        }
    }
    ScriptedService::Lobby& lobby = *players->service->findLobby(players->lobbyID);
    lobby.data.clear();
    for (std::size_t index = 0; index + 1 < texts.size(); index += 2) {
        const std::string& key = texts[index];
        const bool ownKey = key.size() == 1 && static_cast<unsigned char>(key[0]) < 16;
        lobby.data.emplace_back(ownKey ? keys[key[0] & 15] : key, texts[index + 1]);
    }

    Matchmaking& matchmaking = *players->guest.getSteam().getMatchmaking();
    players->listed.count = 0;
    matchmaking.requestFriendsOnlyLobbyData();
    matchmaking.joinLobby(players->lobbyID);
    players->guest.update();
    if (matchmaking.getLobbyID() != 0) {
        check(isBounded(matchmaking.getLobbyData()));
        matchmaking.leaveLobby();
    }
    check(players->listed.count <= 2);
    players->guestSDK->clearCalls();
    return 0;
}
