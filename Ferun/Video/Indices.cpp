#include "Ferun/Video/Indices.h"

#include <vulkan/vulkan_core.h>

namespace ferun::video {

Indices::Indices(Video& video) : GeometryList<std::uint32_t>(video, VK_BUFFER_USAGE_INDEX_BUFFER_BIT) {}

} // namespace ferun::video
