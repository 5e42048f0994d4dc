#include "Ferun/Core/Checksum.h"

#include "Ferun/Core/Logger.h"

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace ferun::core {

void Checksum::processFile(const std::filesystem::path& path)
{
    // Read with the system's calls: a file stream copies the global locale as it opens and
    // closes, under one lock for the whole process, which the workers checking thousands of
    // files at once would queue for.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        FERUN_LOG_WARNING("Could not open \"" + path.string() + "\".");
        return;
    }
    // Files are streamed, never held whole: resource files reach hundreds of megabytes. A read
    // that fails (a directory) ends the file as a stream's would.
    std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t got = ::read(file, buffer.data(), buffer.size());
        if (got > 0) {
            process(buffer.data(), static_cast<std::uint64_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(file);
}

} // namespace ferun::core
