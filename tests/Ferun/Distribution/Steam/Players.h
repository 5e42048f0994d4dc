#pragma once

#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/Distribution/Steam/User.h"
#include "Ferun/Distribution/Steam/UserStats.h"

#include "Support/Distribution/Steam/ScriptedSDK.h"

#include <memory>
#include <string>
#include <vector>

// What the store platform's tests share: players whose distribution object runs on the
// scripted library of one scripted service.
namespace ferun::test::steam {

using namespace ferun::distribution::steam;
using Lines = std::vector<std::string>;

class Player {
public:
    explicit Player(const std::shared_ptr<ScriptedService>& service = std::make_shared<ScriptedService>())
        : sdk(std::make_shared<ScriptedSDK>(service)),
          distribution(std::make_unique<ferun::distribution::Distribution>(nullptr))
    {
        distribution->getSteam().setSDK(sdk);
    }

    Steam& steam() { return distribution->getSteam(); }
    Matchmaking& matchmaking() { return *steam().getMatchmaking(); }
    UserStats& userStats() { return *steam().getUserStats(); }

    // Started, with the statistics received.
    void start()
    {
        distribution->initializeSteam();
        tick();
    }

    // Frames of the main loop.
    void tick(int frames = 1)
    {
        for (int frame = 0; frame < frames; ++frame) {
            distribution->update();
        }
    }

    std::shared_ptr<ScriptedSDK> sdk;
    std::unique_ptr<ferun::distribution::Distribution> distribution;
};

// Every message of the lobbies, by name, in order; a friend's lobby with its id.
class Recorder : public MatchmakingListener {
public:
    void onMessage(const MatchmakingLobbyLeftMessage&) override { messages.push_back("LobbyLeft"); }
    void onMessage(const MatchmakingLobbyJoinedMessage&) override { messages.push_back("LobbyJoined"); }
    void onMessage(const MatchmakingLobbyCreatedMessage&) override { messages.push_back("LobbyCreated"); }
    void onMessage(const MatchmakingLobbyDataUpdatedMessage& message) override
    {
        messages.push_back("LobbyDataUpdated " + std::to_string(message.lobbyID));
        friendLobbies.push_back(message.lobbyData);
    }

    // The messages since the last call.
    Lines take()
    {
        Lines taken;
        taken.swap(messages);
        return taken;
    }

    Lines messages;
    std::vector<ferun::distribution::LobbyData> friendLobbies;
};

// The log lines of the platform: those that begin with "[Steam] " or hold it after a
// warning's source position.
inline Lines platformLines(const Lines& lines)
{
    Lines found;
    for (const std::string& line : lines) {
        const std::size_t at = line.find("[Steam] ");
        if (at == 0 || (at != std::string::npos && line.find(": Warning: [Steam] ") != std::string::npos)) {
            found.push_back(line.substr(at));
        }
    }
    return found;
}

inline std::string quoted(SteamID id) { return "\"" + std::to_string(id) + "\""; }

} // namespace ferun::test::steam
