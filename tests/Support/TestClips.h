#pragma once

#include "Support/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ferun::test {

// Clips made by the ffmpeg program from its test pattern: Matroska with a lossless intra-frame
// codec in planar GBR, as the game's clips are, unless another pixel format is asked for.
// Ut Video keeps 8-bit planar GBR as it is; FFV1 stores 8-bit RGB packed (decoded as BGR0).
inline std::filesystem::path makeClip(const std::filesystem::path& file, const std::string& size,
                                      const std::string& rate, double seconds,
                                      const std::string& pixelFormat = "gbrp")
{
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=" + size + ":rate=" + rate +
                                ":duration=" + std::to_string(seconds) + " -pix_fmt " + pixelFormat +
                                " -c:v utvideo '" + file.string() + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("Could not make the clip " + file.string());
    }
    return file;
}

// One cue of two lines from half a second to one and a quarter.
inline std::filesystem::path makeSubtitles(const std::filesystem::path& file)
{
    writeFile(file, "1\r\n00:00:00,500 --> 00:00:01,250\r\nHello, world\r\n Second line\r\n\r\n");
    return file;
}

} // namespace ferun::test
