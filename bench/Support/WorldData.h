#pragma once

#include "Ferun/Core/Core.h"

#include <filesystem>
#include <vector>

// What the world benchmarks share.
namespace ferun::bench {

// The project's data, which the world benchmarks load.
inline const std::filesystem::path dataDirectory = BRENNIX_DATA_DIRECTORY;

// The data's folder, once the UTF-8 locale the game installs at start-up is in place: the data's
// paths are lowered through it.
inline std::vector<std::filesystem::path> withLocale()
{
    core::Core::setUTF8Locale();
    return {dataDirectory};
}

// The game's UTF-8 locale, in place before any world exists.
struct GameLocale {
    GameLocale() { core::Core::setUTF8Locale(); }
};

} // namespace ferun::bench
