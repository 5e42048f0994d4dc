#include "Ferun/Core/Limits.h"
#include "Ferun/Video/PNG.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

// Texture files come from mods: any bytes either decode to a pixel array exactly as large as
// the header's size and depth say, within the texture limits, or are refused with a warning;
// never a crash, an exception or the process ended by the library.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::uint8_t> pixels;
    ferun::core::Vector imageSize;
    std::uint32_t bitsPerPixel = 0;
    if (ferun::video::PNG::read(stream, pixels, imageSize, bitsPerPixel)) {
        const auto width = static_cast<std::uint64_t>(imageSize.x);
        const auto height = static_cast<std::uint64_t>(imageSize.y);
        const std::uint64_t rowBytes = (width * bitsPerPixel + 7) / 8;
        if (width == 0 || height == 0 || width > ferun::core::limits::maxTextureSide ||
            height > ferun::core::limits::maxTextureSide || pixels.size() != rowBytes * height) {
            __builtin_trap();
        }
    }
    std::istringstream header(std::string(reinterpret_cast<const char*>(data), size));
    ferun::video::PNGColorType colorType{};
    (void)ferun::video::PNG::readHeader(header, imageSize, bitsPerPixel, colorType);
    return 0;
}
