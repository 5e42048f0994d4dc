#pragma once

#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ferun::video {

// JPEG files through libjpeg, for screenshots. Like the PNG codec it never throws and never
// ends the process: a failure (a full disk) is a warning and false.
class JPEG {
public:
    // Pixels are rows from the top of RGB triples (24 bits a pixel) or of RGB with a fourth
    // byte that is skipped (32 bits, as the display image reads back). Quality is 1 to 100.
    static bool write(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels,
                      const ferun::core::Vector& size, std::uint32_t bitsPerPixel, int quality);
};

} // namespace ferun::video
