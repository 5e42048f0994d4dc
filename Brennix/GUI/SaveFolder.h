#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace brennix::gui {

// What the save screens show of one folder: its sub-folders, then its saves newest first, each
// save with a caption and details made from its header alone. The folder is the user's: a file
// that is no save, is cut short, damaged or of a version this program cannot read is listed as
// not loadable with its reason, and a folder that cannot be read lists nothing and says why.
class SaveFolder {
public:
    // The entries shown of one folder. Each costs a read of up to a header's first block and a
    // list item: 2^12 = 4,096 keep a folder somebody filled with files from costing more than
    // about 16 MiB of reads, and are more than anybody scrolls through.
    static constexpr std::uint32_t maxEntries = std::uint32_t(1) << 12;

    struct Entry {
        std::filesystem::path path;
        // Label mark-up; everything read from the disk in it is escaped.
        std::string caption;
        // The hint: the reason a save cannot be loaded, its mods; empty for none.
        std::string details;
        bool folder = false;
        bool loadable = true;
    };

    // The localised text of a key.
    using Texts = std::function<std::string(const std::string&)>;

    // The entries of current: "../" first when current is below base, the sub-folders in the
    // order the folder yields them, then the saves by their last write time, newest first
    // (saves of one time in the reverse of the folder's order). error is empty, or says why the
    // folder could not be read; the entries read until then are kept.
    static std::vector<Entry> list(const std::filesystem::path& current, const std::filesystem::path& base,
                                   const Texts& texts, std::string& error);
    // The newest save of the folder (not its sub-folders) that this program can load, with its
    // name as the main menu shows it: the stem and the time. Both empty when there is none.
    static std::pair<std::filesystem::path, std::string> findLatest(const std::filesystem::path& folder);
    // Whether the file name ends in the save extension; a name that is only a dot and the
    // extension is no save.
    static bool isSaveName(const std::filesystem::path& path);
    // A file's time as local "%F %T".
    static std::string formatTime(std::filesystem::file_time_type time);
};

} // namespace brennix::gui
