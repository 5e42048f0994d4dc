#pragma once

#include "Ferun/Distribution/CaseInsensitiveLess.h"

#include <map>
#include <string>

namespace ferun::network {

// The key/value form of a hosted game's record, as platform lobbies store it. Keys that differ
// only in letter case are the same key.
using LobbyData = std::map<std::string, std::string, distribution::CaseInsensitiveLess>;

} // namespace ferun::network
