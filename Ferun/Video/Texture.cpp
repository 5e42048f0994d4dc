#include "Ferun/Video/Texture.h"

namespace ferun::video {

Texture::Texture(Video& video, const std::string& name, const ferun::core::Vector& size, TextureFormat format)
    : ferun::core::Resource(name, {}), format(format), size(size), video(video)
{
    updateBitsPerPixel();
}

Texture::Texture(Video& video, const std::string& name, const ferun::core::Vector& size, TextureFormat format,
                 const std::vector<std::uint8_t>& pixels)
    : ferun::core::Resource(name, {}), format(format), pixels(pixels), size(size), video(video)
{
    updateBitsPerPixel();
}

Texture::~Texture() = default;

void Texture::updateBitsPerPixel()
{
    switch (format) {
    case TextureFormat::R8Unorm:
        bitsPerPixel = 8;
        break;
    case TextureFormat::R8G8B8Unorm:
        bitsPerPixel = 24;
        break;
    case TextureFormat::R8G8B8A8Unorm:
    case TextureFormat::R32Sfloat:
    case TextureFormat::D32Sfloat:
        bitsPerPixel = 32;
        break;
    case TextureFormat::R16G16B16Sfloat:
        bitsPerPixel = 48;
        break;
    case TextureFormat::R32G32B32Sfloat:
        bitsPerPixel = 96;
        break;
    default:
        break;
    }
}

} // namespace ferun::video
