#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/Distribution/LobbyData.h"
#include "Ferun/Distribution/LobbyDataCheck.h"
#include "Ferun/Distribution/LobbyVisibility.h"
#include "Ferun/Distribution/Steam/MatchmakingListener.h"
#include "Ferun/Distribution/Steam/MatchmakingMessage.h"
#include "Ferun/Distribution/Steam/SDK.h"

#include <string>
#include <vector>

namespace ferun::distribution::steam {

class Steam;

// The one platform lobby this game instance hosts or is in, and the lobbies of friends who
// play this game. A host creates a lobby and writes its game's description as the lobby's
// data; a player joins the lobby of an invitation, a join request or the command line and
// reads the data to learn where the host is. Listeners hear of a lobby created, joined or left,
// and of each friend's lobby that is open to friends; failures are only logged.
//
// The data of other players' lobbies is outside input. Keys and values come through buffers of
// fixed size, a lobby with more pairs than any game of ours writes is refused, and data that
// the game's check refuses drops the lobby with a warning: a friend's lobby is not listed, a
// lobby entered is left again and never announced as joined.
class Matchmaking : public ferun::core::Listenable<MatchmakingListener> {
public:
    using LobbyDataCheck = ferun::distribution::LobbyDataCheck;

    // Registers the four lobby notifications for the life of the object.
    explicit Matchmaking(Steam& steam);
    Matchmaking(const Matchmaking&) = delete;
    Matchmaking& operator=(const Matchmaking&) = delete;

    // Only without a current lobby and its data; completes in the creation notification.
    void createLobby(LobbyVisibility visibility, int maxMembers);
    // The current lobby stays current until the new one is entered, and is left then.
    void joinLobby(SteamID wantedID);
    void leaveLobby();
    // Joins the lobby whose decimal id follows the first "+connect_lobby".
    void joinLobbyFromCommandLine(const std::vector<std::string>& arguments);
    // Asks for the data of the lobby of every friend who plays this game; each friend's lobby
    // that is open to friends reaches the listeners when its data arrives.
    void requestFriendsOnlyLobbyData();
    // Keeps the data and writes it pair by pair into the current lobby.
    void setLobbyData(const LobbyData& data);
    void setLobbyVisibility(LobbyVisibility visibility);
    void showInviteDialog();

    SteamID getLobbyID() const { return lobbyID; }
    const LobbyData& getLobbyData() const { return lobbyData; }
    void setLobbyDataCheck(LobbyDataCheck check) { lobbyDataCheck = std::move(check); }

    static LobbyType getLobbyType(LobbyVisibility visibility);
    // The platform's rule for ids of users, lobbies and other accounts.
    static bool isValidSteamID(SteamID id);

private:
    void onLobbyCreated(const LobbyCreated& record);
    void onLobbyDataUpdated(const LobbyDataUpdate& record);
    void onLobbyEntered(const LobbyEnter& record);
    void onGameLobbyJoinRequested(const GameLobbyJoinRequested& record);

    // Reads a lobby's data, the first pair of a key winning; what makes it unusable otherwise.
    std::string readLobbyData(SteamID id, LobbyData& data);
    std::string checkLobbyData(const LobbyData& data) const;
    // Leaves a lobby on the platform with the two log lines.
    void leaveOnPlatform(SteamID id);

    Steam& steam;
    LobbyData lobbyData;
    SteamID lobbyID = 0;
    LobbyDataCheck lobbyDataCheck;
    // The value buffer of the data reads, made once.
    std::vector<char> valueBuffer;
    Callback<LobbyCreated> lobbyCreated;
    Callback<LobbyDataUpdate> lobbyDataUpdated;
    Callback<LobbyEnter> lobbyEntered;
    Callback<GameLobbyJoinRequested> gameLobbyJoinRequested;
};

} // namespace ferun::distribution::steam
