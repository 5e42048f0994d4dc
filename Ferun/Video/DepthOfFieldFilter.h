#pragma once

#include "Ferun/Video/Filter.h"

#include <memory>

namespace ferun::video {

class BlurFilter;
class ScaleFilter;

// Blurs what lies away from the focus depth: a smaller copy of the picture is blurred, then
// blended over the picture as far as each pixel's depth lies from the focus, times the
// strength. The picture is both input and output.
class DepthOfFieldFilter : public Filter {
public:
    DepthOfFieldFilter(Video& video, Texture* image, Texture* blurTarget, Texture* blurScratch, Texture* depthTexture);
    // The scale filter first, then the blur.
    ~DepthOfFieldFilter() override;

    void markUsed(CommandBuffer& commandBuffer) override;
    void render(CommandBuffer& commandBuffer) override;

    float strength = 0;
    // A depth-buffer value (1 near, 0 far).
    float focusDepth = 0.5f;

private:
    std::unique_ptr<BlurFilter> blurFilter;
    Texture* blurTarget;
    Texture* blurScratch;
    Texture* depthTexture;
    Framebuffer* framebuffer;
    Material* material;
    Pipeline* pipeline;
    RenderPass* renderPass;
    std::unique_ptr<ScaleFilter> scaleFilter;
    UniformBufferPool* uniformBufferPool;
};

} // namespace ferun::video
