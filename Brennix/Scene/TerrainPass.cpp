#include "Brennix/Scene/TerrainPass.h"

#include "Brennix/Scene/TerrainSize.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/Video.h"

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
    for (const Target& target : targets) {
        ferun::video::RenderPass& renderPass = *target.framebuffer->getRenderPass();
        renderPass.begin({{clearColor.r, clearColor.g, clearColor.b, clearColor.a}, commandBuffer, 0, *target.framebuffer});
        pipeline.bind(commandBuffer);
        uniformBuffer.bind(commandBuffer);
        mask.bind(commandBuffer);
        target.mesh->bind(commandBuffer);
        target.mesh->draw(commandBuffer);
        renderPass.end(commandBuffer);
    }
    commandBuffer.end();
    commandBuffer.submit();
    uniformBuffer.release();
}

} // namespace brennix::scene
