#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace ferun::distribution {

namespace steam {
class Mod;
}

// One installed mod: a folder in the mods folder or a subscribed workshop item.
struct InstalledMod {
    InstalledMod();
    InstalledMod(std::filesystem::path directory);
    InstalledMod(const InstalledMod&) = delete;
    InstalledMod& operator=(const InstalledMod&) = delete;
    ~InstalledMod();

    // The mod's name in the configuration's mod lists and on the mods screen: its folder in
    // generic form, '\' written as '/'. The start-up and the mods screen both look mods up by
    // this text, so a list the one writes is the list the other reads.
    std::string getKey() const
    {
        std::string key = directory.generic_string();
        std::replace(key.begin(), key.end(), '\\', '/');
        return key;
    }

    // "Preview.png" in the folder when it is there, else "Preview.jpg", else an empty path.
    std::filesystem::path getPreviewImage() const;
    // Shows the folder in the desktop's file browser. The opener gets the path as one argument
    // and no shell sees it, so no folder name can run anything.
    void openDirectory() const;

    // Sent with the next workshop update.
    std::string changeNote;
    std::filesystem::path directory;
    // The workshop's description; empty until the details arrive.
    std::string description;
    // A folder of the mods folder, not a subscribed item.
    bool local = true;
    // The workshop link, made only while the store platform runs.
    std::unique_ptr<steam::Mod> steamMod;
    // The folder's name until the workshop names the item.
    std::string title;
};

} // namespace ferun::distribution
