#pragma once

#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <vector>

namespace ferun::video {

// PNG images read through libpng, the samples as the file stores them (no conversion): rows
// from the top, each ceil(width x bits per pixel / 8) bytes, no gap between rows, 16-bit
// samples most significant byte first. Nothing here throws or ends the process: a failure is
// a warning and false.
class PNG {
public:
    // The largest side read, and the most bytes one image may decode to: a 16,384-pixel square
    // of RGBA, 1 GiB, so a hostile header cannot ask for more.
    static constexpr std::uint32_t maxSide = 16384;
    static constexpr std::uint64_t maxDecodedSize = std::uint64_t(1) << 30;

    static bool read(const std::filesystem::path& path, std::vector<std::uint8_t>& pixels, ferun::core::Vector& size,
                     std::uint32_t& bitsPerPixel);
    // A failure midway keeps the full-size array with the rows decoded so far.
    static bool read(std::istream& stream, std::vector<std::uint8_t>& pixels, ferun::core::Vector& size,
                     std::uint32_t& bitsPerPixel);
};

} // namespace ferun::video
