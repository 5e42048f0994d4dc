#include "Ferun/Video/Filter.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Video/CommandBuffer.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Shader.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/Video.h"

#include <memory>

namespace ferun::video {

Filter::Filter(Video& video, Texture* input, Texture* output)
    : input(input), output(output), video(&video), mesh(&video.getMeshManager().get("Quad", true))
{
}

void Filter::markUsed(CommandBuffer& commandBuffer)
{
    input->markUsed(commandBuffer);
    output->markUsed(commandBuffer);
    mesh->markUsed(commandBuffer);
}

RenderPass* Filter::createRenderPass(const Texture& target, bool clear)
{
    auto renderPass = std::make_unique<RenderPass>(*video, std::string(), std::filesystem::path());
    renderPass->setAttachments({{clear, target.getFormat()}});
    return video->getRenderPassManager().add(std::move(renderPass));
}

Framebuffer* Filter::createFramebuffer(Texture& target, RenderPass& renderPass)
{
    auto framebuffer = std::make_unique<Framebuffer>(*video, std::string(), std::filesystem::path());
    framebuffer->setAttachments({&target});
    framebuffer->setRenderPass(&renderPass);
    return video->getFramebufferManager().add(std::move(framebuffer));
}

Pipeline* Filter::createPipeline(RenderPass& renderPass, const std::string& vertexShader,
                                 const std::string& fragmentShader, std::size_t textureCount, bool uniforms)
{
    auto pipeline = std::make_unique<Pipeline>(*video, std::string(), std::filesystem::path());
    ShaderManager& shaders = video->getShaderManager();
    pipeline->vertexShader = &shaders.get(vertexShader, true);
    pipeline->fragmentShader = &shaders.get(fragmentShader, true);
    pipeline->renderPass = &renderPass;
    pipeline->setVertexLayout({2});
    std::vector<PipelineBinding> uniformSet;
    if (uniforms) {
        uniformSet = {PipelineBinding::VERTEX_UNIFORM_BUFFER, PipelineBinding::FRAGMENT_UNIFORM_BUFFER};
    }
    pipeline->setBindings({uniformSet, std::vector<PipelineBinding>(textureCount, PipelineBinding::TEXTURE_2D)});
    return video->getPipelineManager().add(std::move(pipeline));
}

Material* Filter::createMaterial(std::initializer_list<Texture*> textures)
{
    auto material = std::make_unique<Material>(*video, std::string(), std::filesystem::path());
    material->setTextures(textures);
    return video->getMaterialManager().add(std::move(material));
}

void Filter::buildPass(RenderPass& renderPass, Framebuffer& framebuffer, Pipeline& pipeline)
{
    if (!renderPass.isBuilt()) {
        renderPass.build();
    }
    if (!framebuffer.isBuilt()) {
        framebuffer.build();
    }
    if (!pipeline.isBuilt()) {
        for (Shader* shader : {pipeline.vertexShader, pipeline.fragmentShader}) {
            if (!shader->isBuilt()) {
                if (!shader->isLoaded()) {
                    shader->load();
                }
                shader->build();
            }
        }
        pipeline.build();
    }
}

void Filter::beginPass(CommandBuffer& commandBuffer, RenderPass& renderPass, Framebuffer& framebuffer,
                       Pipeline& pipeline, const Area* area)
{
    renderPass.begin({{0, 0, 0, 1}, commandBuffer, 0, framebuffer, area});
    pipeline.bind(commandBuffer);
}

void Filter::drawAndEndPass(CommandBuffer& commandBuffer, RenderPass& renderPass, bool bindMesh)
{
    if (bindMesh) {
        mesh->bind(commandBuffer);
    }
    mesh->draw(commandBuffer);
    renderPass.end(commandBuffer);
}

} // namespace ferun::video
