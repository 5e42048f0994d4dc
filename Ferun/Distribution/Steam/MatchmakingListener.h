#pragma once

#include "Ferun/Core/Listener.h"

namespace ferun::distribution::steam {

class MatchmakingLobbyLeftMessage;
class MatchmakingLobbyJoinedMessage;
class MatchmakingLobbyDataUpdatedMessage;
class MatchmakingLobbyCreatedMessage;

class MatchmakingListener : public ferun::core::Listener {
public:
    virtual void onMessage(const MatchmakingLobbyLeftMessage&) {}
    virtual void onMessage(const MatchmakingLobbyJoinedMessage&) {}
    virtual void onMessage(const MatchmakingLobbyDataUpdatedMessage&) {}
    virtual void onMessage(const MatchmakingLobbyCreatedMessage&) {}
};

} // namespace ferun::distribution::steam
