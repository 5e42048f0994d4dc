#pragma once

#include "Ferun/Distribution/InstalledMod.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace ferun::distribution {

class Distribution;

// The local mods folder and the scan that lists the installed mods.
//
// The folder is the user's, and what lies in it came from anywhere: an entry whose type cannot
// be read is skipped with a warning, a symbolic link is followed only to a folder inside the
// mods folder, and past limits::maxInstalledMods the remaining folders are skipped with one
// warning.
class ModDirectory {
public:
    explicit ModDirectory(Distribution& distribution);
    ModDirectory(const ModDirectory&) = delete;
    ModDirectory& operator=(const ModDirectory&) = delete;

    // One record per folder of the mods folder, in the order the file system lists them, each
    // linked to its workshop item while the store platform runs; then the subscribed items.
    std::vector<std::unique_ptr<InstalledMod>> getInstalledMods() const;

    void setDirectory(const std::filesystem::path& value) { directory = value; }
    // The most local mods listed; limits::maxInstalledMods unless a test wants a smaller folder.
    void setMaxMods(std::size_t value) { maxMods = value; }
    const std::filesystem::path& getDirectory() const { return directory; }

private:
    void addLocalMods(std::vector<std::unique_ptr<InstalledMod>>& mods) const;

    Distribution& distribution;
    std::filesystem::path directory;
    std::size_t maxMods;
};

} // namespace ferun::distribution
