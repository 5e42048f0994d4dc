#include "Ferun/Core/LoadedWriteTime.h"

#include <string>

namespace ferun::core {

namespace {

struct KeptWriteTime {
    const File* file = nullptr;
    // Assigned rather than made anew, so that its room is reused from file to file.
    std::string path;
    std::int64_t time = 0;
    bool kept = false;
};

KeptWriteTime& keptWriteTime()
{
    thread_local KeptWriteTime kept;
    return kept;
}

} // namespace

void LoadedWriteTime::keep(const File& file, const std::filesystem::path& path, std::int64_t time)
{
    KeptWriteTime& kept = keptWriteTime();
    kept.file = &file;
    kept.path.assign(path.native());
    kept.time = time;
    kept.kept = true;
}

std::optional<std::int64_t> LoadedWriteTime::take(const File& file, const std::filesystem::path& path)
{
    KeptWriteTime& kept = keptWriteTime();
    const bool matches = kept.kept && kept.file == &file && kept.path == path.native();
    kept.kept = false;
    if (!matches) {
        return std::nullopt;
    }
    return kept.time;
}

} // namespace ferun::core
