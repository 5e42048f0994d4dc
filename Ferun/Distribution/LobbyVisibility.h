#pragma once

#include <cstdint>

namespace ferun::distribution {

// Who may find and join a hosted game's platform lobby. The game server passes the world's
// visibility option as this value; each platform maps it to a lobby type of its own.
enum class LobbyVisibility : std::int32_t {
    FriendsOnly = 0,
    Private = 1,
    Public = 2,
};

} // namespace ferun::distribution
