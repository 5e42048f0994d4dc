#pragma once

#include "Ferun/Distribution/LobbyData.h"

#include <functional>
#include <string>

namespace ferun::distribution {

// Tells what makes the data of another player's lobby unusable, or nothing when the game can
// use it. The platforms only carry the data; the game, which knows the record its hosts write
// into it, sets the check.
using LobbyDataCheck = std::function<std::string(const LobbyData& data)>;

} // namespace ferun::distribution
