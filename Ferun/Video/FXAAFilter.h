#pragma once

#include "Ferun/Video/Filter.h"

namespace ferun::video {

// Smooths the stairs of hard edges: the first pass puts each pixel's luminance beside its
// colour into the luminance texture, the second blends pixels on an edge with their
// neighbours across it, as far as the luminance contrast around them says.
class FXAAFilter : public Filter {
public:
    FXAAFilter(Video& video, Texture* input, Texture* output, Texture* luminanceTexture);

    void markUsed(CommandBuffer& commandBuffer) override;
    void render(CommandBuffer& commandBuffer) override;

private:
    Texture* luminanceTexture;
    Framebuffer* fxaaFramebuffer;
    Pipeline* fxaaPipeline;
    RenderPass* fxaaRenderPass;
    Framebuffer* luminanceFramebuffer;
    Pipeline* luminancePipeline;
    RenderPass* luminanceRenderPass;
    UniformBufferPool* uniformBufferPool;
};

} // namespace ferun::video
