#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace brennix::gui {

// A save's name as the player types it becomes a file name in the shown save folder, and
// nothing else: a name that could lead the file elsewhere (a separator, a drive, "..") or hide
// in a listing (control characters) is refused with the reason, before anything touches the disk.
class SaveName {
public:
    // Common file systems take 255 bytes a file name; the save extension takes 12 of them:
    // 200 bytes leave room to spare and are longer than any name worth reading in a list.
    static constexpr std::uint32_t maxSize = 200;

    // The string key of the reason the name is refused, empty for a name that may be used.
    static std::string check(const std::string& name);
    // The same, then what the folder's file system takes: the save of that name exists, or a
    // probe of that name can be made there (and is removed again); "GUI/InvalidName" otherwise.
    // A save that exists is never opened by the probe.
    static std::string check(const std::string& name, const std::filesystem::path& folder);
};

} // namespace brennix::gui
