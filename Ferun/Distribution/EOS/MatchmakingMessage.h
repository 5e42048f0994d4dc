#pragma once

#include "Ferun/Core/Message.h"
#include "Ferun/Distribution/EOS/MatchmakingListener.h"

namespace ferun::distribution::eos {

// The lobby messages carry nothing: listeners read the lobby's id and data from the
// matchmaking object.
class MatchmakingMessage : public ferun::core::Message<MatchmakingListener> {};

class MatchmakingLobbyLeftMessage : public MatchmakingMessage {};
class MatchmakingLobbyJoinedMessage : public MatchmakingMessage {};
class MatchmakingLobbyCreatedMessage : public MatchmakingMessage {};

} // namespace ferun::distribution::eos
