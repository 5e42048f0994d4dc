#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

namespace ferun::distribution {

// One installed mod: a folder in the mods folder or a subscribed workshop item.
struct InstalledMod {
    std::filesystem::path directory;

    // The mod's name in the configuration's mod lists and on the mods screen: its folder in
    // generic form, '\' written as '/'. The start-up and the mods screen both look mods up by
    // this text, so a list the one writes is the list the other reads.
    std::string getKey() const
    {
        std::string key = directory.generic_string();
        std::replace(key.begin(), key.end(), '\\', '/');
        return key;
    }
};

} // namespace ferun::distribution
