#pragma once

#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <vector>

namespace ferun::video {

// The colour type as a PNG header stores it.
enum class PNGColorType : std::int32_t { Grey = 0, RGB = 2, Indexed = 3, GreyAlpha = 4, RGBA = 6 };

// PNG images through libpng, the samples as the file stores them (no conversion): rows from
// the top, each ceil(width x bits per pixel / 8) bytes, no gap between rows, 16-bit samples
// most significant byte first; an indexed image reads as its palette indices. Nothing here
// throws or ends the process: a failure is a warning and false. Sizes are bounded by the
// texture limits of Ferun/Core/Limits.h before anything is allocated.
class PNG {
public:
    static bool read(const std::filesystem::path& path, std::vector<std::uint8_t>& pixels, ferun::core::Vector& size,
                     std::uint32_t& bitsPerPixel);
    // A failure midway keeps the full-size array with the rows decoded so far.
    static bool read(std::istream& stream, std::vector<std::uint8_t>& pixels, ferun::core::Vector& size,
                     std::uint32_t& bitsPerPixel);
    // Only the signature and the header chunk: what a converter needs to choose a format.
    static bool readHeader(const std::filesystem::path& path, ferun::core::Vector& size, std::uint32_t& bitsPerPixel,
                           PNGColorType& colorType);
    static bool readHeader(std::istream& stream, ferun::core::Vector& size, std::uint32_t& bitsPerPixel,
                           PNGColorType& colorType);
    // 8-bit grey (8 bits a pixel), RGB (24) or RGBA (32). A failure (a full disk) is a
    // warning and false, and the file is left as far as it was written.
    static bool write(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels,
                      const ferun::core::Vector& size, std::uint32_t bitsPerPixel);
};

} // namespace ferun::video
