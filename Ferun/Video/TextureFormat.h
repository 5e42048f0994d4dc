#pragma once

#include <cstdint>

namespace ferun::video {

// The Vulkan format codes that textures are made with.
enum class TextureFormat : std::int32_t {
    Undefined = 0,
    R8Unorm = 9,
    R8G8B8Unorm = 23,
    R8G8B8A8Unorm = 37,
    R16G16B16Sfloat = 90,
    R32Sfloat = 100,
    R32G32B32Sfloat = 106,
    D32Sfloat = 126,
    BC1RGBUnormBlock = 131,
    BC2UnormBlock = 135,
    BC3UnormBlock = 137,
};

} // namespace ferun::video
