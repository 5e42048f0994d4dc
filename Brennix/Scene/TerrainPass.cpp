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
    // Each target's runs: the large quads indicesPerSubmission at a time, the small ones from
    // their first on smallIndicesPerSubmission at a time.
    struct Run {
        const Target* target;
        std::uint32_t first;
        std::uint32_t count;
    };
    std::vector<Run> later;
    for (const Target& target : targets) {
        const std::uint32_t count = target.mesh->getIndices()->getBuiltCount();
        std::vector<Run> runs;
        for (std::uint32_t first = 0; first < count;) {
            const bool small = first >= target.smallFrom;
            std::uint32_t end = first + std::min(count - first, small ? smallIndicesPerSubmission : indicesPerSubmission);
            if (!small && end > target.smallFrom) {
                end = target.smallFrom;
            }
            runs.push_back({&target, first, end - first});
            first = end;
        }
        record(commandBuffer, *target.framebuffer, *target.mesh, 0, runs.empty() ? 0 : runs.front().count);
        later.insert(later.end(), runs.empty() ? runs.end() : runs.begin() + 1, runs.end());
    }
    commandBuffer.end();
    commandBuffer.submit();
    for (const Run& run : later) {
        ferun::video::PrimaryCommandBuffer more(video);
        more.setTrackingFrame(false);
        more.build();
        more.begin();
        record(more, *run.target->continuation, *run.target->mesh, run.first, run.count);
        more.end();
        more.submit();
    }
    uniformBuffer.release();
}

} // namespace brennix::scene
