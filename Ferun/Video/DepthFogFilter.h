#pragma once

#include "Ferun/Core/Color.h"
#include "Ferun/Video/Filter.h"

namespace ferun::video {

// Lays fog of a colour over the picture where the depth texture says it is far: nothing in
// front of the focus depth, full fog at the far plane. The picture keeps what it has; the fog
// blends over it.
class DepthFogFilter : public Filter {
public:
    // The input is the depth texture, the output the picture.
    DepthFogFilter(Video& video, Texture* depthTexture, Texture* output);

    void markUsed(CommandBuffer& commandBuffer) override;
    void render(CommandBuffer& commandBuffer) override;

    ferun::core::Color color{1, 1, 1, 1};
    // A depth-buffer value (1 near, 0 far).
    float focusDepth = 0.5f;

private:
    Framebuffer* framebuffer;
    Pipeline* pipeline;
    RenderPass* renderPass;
    UniformBufferPool* uniformBufferPool;
};

} // namespace ferun::video
