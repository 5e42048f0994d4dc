#include "Ferun/Distribution/InstalledMod.h"

#include "Ferun/Core/Process.h"
#include "Ferun/Distribution/Steam/Mod.h"

#include <utility>

namespace ferun::distribution {

InstalledMod::InstalledMod() = default;

InstalledMod::InstalledMod(std::filesystem::path directory)
    : directory(std::move(directory)), title(this->directory.filename().string())
{
}

InstalledMod::~InstalledMod() = default;

std::filesystem::path InstalledMod::getPreviewImage() const
{
    for (const char* name : {"Preview.png", "Preview.jpg"}) {
        std::filesystem::path preview = directory / name;
        // Throws "exists" for an unreadable folder, as every file-system failure of the
        // scan does.
        if (std::filesystem::exists(preview)) {
            return preview;
        }
    }
    return {};
}

void InstalledMod::openDirectory() const { ferun::core::Process::open(directory.string()); }

} // namespace ferun::distribution
