#include "Brennix/Scene/TerrainPass.h"

#include "Brennix/Scene/TerrainSize.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/Video.h"

#include <vulkan/vulkan.h>

#include <algorithm>
#include <utility>

namespace brennix::scene {

ferun::core::Matrix TerrainPass::getProjection(const TerrainSize& size)
{
    return ferun::video::Renderer::getOrthographicProjection(0, size.extentX(), 0, size.extentY(), -1, 1);
}

void TerrainPass::draw(ferun::video::Video& video, ferun::video::PrimaryCommandBuffer& commandBuffer,
                       const char* pipelineName, ferun::video::Texture& mask, const ferun::core::Matrix& projection,
                       const ferun::core::Color& clearColor, const std::vector<Target>& targets)
{
    ferun::video::Pipeline& pipeline = video.getPipelineManager().get(pipelineName, true);
    ferun::video::UniformBuffer uniformBuffer(video);
    uniformBuffer.build(Uniforms::getVertexUniformsSize(), Uniforms::getFragmentUniformsSize());
    uniformBuffer.buildDescriptorSet();
    Uniforms uniforms;
    uniforms.projection = projection;
    uniformBuffer.update(uniforms);
    const auto record = [&](ferun::video::CommandBuffer& recording, ferun::video::Framebuffer& framebuffer,
                            const ferun::video::Mesh& mesh, std::uint32_t first, std::uint32_t count) {
        ferun::video::RenderPass& renderPass = *framebuffer.getRenderPass();
        renderPass.begin({{clearColor.r, clearColor.g, clearColor.b, clearColor.a}, recording, 0, framebuffer});
        pipeline.bind(recording);
        uniformBuffer.bind(recording);
        mask.bind(recording);
        const_cast<ferun::video::Mesh&>(mesh).bind(recording);
        if (count != 0) {
            vkCmdDrawIndexed(recording.getHandle(), count, 1, first, 0, 0);
        }
        renderPass.end(recording);
    };
    std::vector<std::pair<const Target*, std::uint32_t>> later;
    for (const Target& target : targets) {
        const std::uint32_t count = target.mesh->getIndices()->getBuiltCount();
        record(commandBuffer, *target.framebuffer, *target.mesh, 0, std::min(count, indicesPerSubmission));
        for (std::uint32_t first = indicesPerSubmission; first < count; first += indicesPerSubmission) {
            later.emplace_back(&target, first);
        }
    }
    commandBuffer.end();
    commandBuffer.submit();
    for (const auto& [target, first] : later) {
        ferun::video::PrimaryCommandBuffer more(video);
        more.setTrackingFrame(false);
        more.build();
        more.begin();
        const std::uint32_t count = target->mesh->getIndices()->getBuiltCount();
        record(more, *target->continuation, *target->mesh, first, std::min(indicesPerSubmission, count - first));
        more.end();
        more.submit();
    }
    uniformBuffer.release();
}

} // namespace brennix::scene
