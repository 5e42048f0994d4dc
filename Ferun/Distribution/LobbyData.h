#pragma once

#include "Ferun/Core/CaseInsensitiveLess.h"

#include <map>
#include <string>

namespace ferun::distribution {

// The key/value data of a platform lobby; keys differing only in letter case are one key.
using LobbyData = std::map<std::string, std::string, core::CaseInsensitiveLess>;

} // namespace ferun::distribution
