#include "Ferun/Core/Checksum.h"

#include "Ferun/Core/Logger.h"

#include <array>
#include <fstream>

namespace ferun::core {

void Checksum::processFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        FERUN_LOG_WARNING("Could not open \"" + path.string() + "\".");
        return;
    }
    // Files are streamed, never held whole: resource files reach hundreds of megabytes.
    std::array<char, 16384> buffer;
    while (file) {
        file.read(buffer.data(), buffer.size());
        const std::streamsize got = file.gcount();
        if (got > 0) {
            process(buffer.data(), static_cast<std::uint64_t>(got));
        }
    }
}

} // namespace ferun::core
