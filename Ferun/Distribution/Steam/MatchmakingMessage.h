#pragma once

#include "Ferun/Core/Message.h"
#include "Ferun/Distribution/LobbyData.h"
#include "Ferun/Distribution/Steam/MatchmakingListener.h"
#include "Ferun/Distribution/Steam/SDK.h"

#include <utility>

namespace ferun::distribution::steam {

// Listeners read the current lobby's id and data from the matchmaking object; only a friend's
// lobby comes with its data.
class MatchmakingMessage : public ferun::core::Message<MatchmakingListener> {};

class MatchmakingLobbyLeftMessage : public MatchmakingMessage {};
class MatchmakingLobbyJoinedMessage : public MatchmakingMessage {};
class MatchmakingLobbyCreatedMessage : public MatchmakingMessage {};

// A friend's lobby that is open to friends, with its own copy of the lobby's data.
class MatchmakingLobbyDataUpdatedMessage : public MatchmakingMessage {
public:
    MatchmakingLobbyDataUpdatedMessage(SteamID lobbyID, LobbyData lobbyData)
        : lobbyID(lobbyID), lobbyData(std::move(lobbyData))
    {
    }

    SteamID lobbyID;
    LobbyData lobbyData;
};

} // namespace ferun::distribution::steam
