#pragma once

#include "Ferun/Video/Filter.h"

namespace ferun::video {

// Copies the input into the output, stretched to the output's size: the first step of the
// filters that blur a smaller copy.
class ScaleFilter : public Filter {
public:
    ScaleFilter(Video& video, Texture* input, Texture* output);

    void markUsed(CommandBuffer& commandBuffer) override;
    void render(CommandBuffer& commandBuffer) override;

private:
    Framebuffer* framebuffer;
    Pipeline* pipeline;
    RenderPass* renderPass;
};

} // namespace ferun::video
