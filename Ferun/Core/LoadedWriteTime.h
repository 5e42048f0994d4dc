#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace ferun::core {

class File;

// The write time of the file the calling thread's XML loader read last for a resource, as the
// open file gave it. The resource's load that follows on the same thread records it instead of
// looking the path up again: a bulk load does both on one worker, for thousands of files.
class LoadedWriteTime {
public:
    static void keep(const File& file, const std::filesystem::path& path, std::int64_t time);
    // The time kept for this file and path, if they were the last kept on this thread; the time
    // is forgotten either way, so a later load looks the path up again.
    static std::optional<std::int64_t> take(const File& file, const std::filesystem::path& path);
};

} // namespace ferun::core
