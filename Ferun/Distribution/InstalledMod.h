#pragma once

#include <filesystem>

namespace ferun::distribution {

// One installed mod: a folder in the mods folder or a subscribed workshop item.
struct InstalledMod {
    std::filesystem::path directory;
};

} // namespace ferun::distribution
