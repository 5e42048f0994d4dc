#pragma once

#include "Ferun/Video/Filter.h"

namespace ferun::video {

// Lightens the input with two more pictures, each by its own factor, as a screen blend does:
// a glow and its blurred halo over the picture.
class DoubleBlendFilter : public Filter {
public:
    DoubleBlendFilter(Video& video, Texture* input, Texture* secondTexture, Texture* thirdTexture, Texture* output);

    void markUsed(CommandBuffer& commandBuffer) override;
    void render(CommandBuffer& commandBuffer) override;

    float firstFactor = 0.5f;
    float secondFactor = 0.25f;

private:
    Framebuffer* framebuffer;
    Material* material;
    Texture* secondTexture;
    Pipeline* pipeline;
    RenderPass* renderPass;
    Texture* thirdTexture;
    UniformBufferPool* uniformBufferPool;
};

} // namespace ferun::video
