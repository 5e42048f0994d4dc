#pragma once

#include "Ferun/Network/ServerInfoMessage.h"

namespace ferun::network {

// The master server asks a host to open platform lobbies for its game, described by the record.
class CreateMatchmakingLobbyMessage : public ServerInfoMessage {};

} // namespace ferun::network
