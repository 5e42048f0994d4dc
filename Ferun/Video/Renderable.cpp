#include "Ferun/Video/Renderable.h"

#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/UniformBufferPool.h"

namespace ferun::video {

void Renderable::bind(CommandBuffer& commandBuffer)
{
    if (pipeline != nullptr) {
        pipeline->bind(commandBuffer);
    }
    if (uniformBufferPool != nullptr) {
        UniformBuffer& uniformBuffer = uniformBufferPool->acquire(commandBuffer);
        updateUniforms(uniformBuffer);
        uniformBuffer.bind(commandBuffer);
    }
    if (mesh != nullptr) {
        mesh->bind(commandBuffer);
    }
}

void Renderable::markUsed()
{
    if (mesh != nullptr) {
        mesh->markUsed();
    }
}

void Renderable::render(CommandBuffer&) {}

void Renderable::updateUniforms(UniformBuffer&) {}

} // namespace ferun::video
