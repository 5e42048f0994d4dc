#pragma once

#include <cstdint>

namespace ferun::video {

// The file formats screenshots are written in.
enum class ImageFormat : std::int32_t { JPG = 0, PNG = 1 };

} // namespace ferun::video
