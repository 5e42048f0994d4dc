#pragma once

#include "Ferun/Core/Resource.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Video/TextureFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ferun::video {

class Video;

// A 2-D image: its size, format and, for pixel textures, the pixel array it is made from
// (rows top first, no padding). Cursors and the window icon are made from such arrays.
class Texture : public ferun::core::Resource {
public:
    // A render target or a texture its owner fills later.
    Texture(Video& video, const std::string& name, const ferun::core::Vector& size, TextureFormat format);
    // A texture made from a copy of the pixels.
    Texture(Video& video, const std::string& name, const ferun::core::Vector& size, TextureFormat format,
            const std::vector<std::uint8_t>& pixels);
    ~Texture() override;

    // Bits of one pixel for the formats that fix it; other formats leave it as it is.
    void updateBitsPerPixel();

    std::uint32_t getBitsPerPixel() const { return bitsPerPixel; }
    TextureFormat getFormat() const { return format; }
    const std::vector<std::uint8_t>& getPixels() const { return pixels; }
    const ferun::core::Vector& getSize() const { return size; }
    Video& getVideo() const { return video; }

private:
    std::uint32_t bitsPerPixel = 0;
    TextureFormat format = TextureFormat::Undefined;
    std::vector<std::uint8_t> pixels;
    ferun::core::Vector size{0, 0, 0, 1};
    Video& video;
};

} // namespace ferun::video
