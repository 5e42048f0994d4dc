#pragma once

#include "Ferun/Video/Filter.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferPool.h"

// Only the filters' sources include this: it brings the uniform buffers' template in.
namespace ferun::video {

template<class T>
void Filter::bindUniforms(CommandBuffer& commandBuffer, UniformBufferPool& pool, const T& values)
{
    UniformBuffer& buffer = pool.acquire();
    buffer.update(values);
    buffer.bind(commandBuffer);
}

} // namespace ferun::video
