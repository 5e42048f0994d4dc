#include "Ferun/Video/Vertices.h"

#include <vulkan/vulkan_core.h>

namespace ferun::video {

Vertices::Vertices(Video& video) : GeometryList<float>(video, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT) {}

std::uint32_t Vertices::getCount() const
{
    const std::uint32_t size = layout.getSize();
    return size == 0 ? 0 : static_cast<std::uint32_t>(data.size() / size);
}

} // namespace ferun::video
