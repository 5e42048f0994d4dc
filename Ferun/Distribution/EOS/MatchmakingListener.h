#pragma once

#include "Ferun/Core/Listener.h"

namespace ferun::distribution::eos {

class MatchmakingLobbyLeftMessage;
class MatchmakingLobbyJoinedMessage;
class MatchmakingLobbyCreatedMessage;

class MatchmakingListener : public ferun::core::Listener {
public:
    virtual void onMessage(const MatchmakingLobbyLeftMessage&) {}
    virtual void onMessage(const MatchmakingLobbyJoinedMessage&) {}
    virtual void onMessage(const MatchmakingLobbyCreatedMessage&) {}
};

} // namespace ferun::distribution::eos
