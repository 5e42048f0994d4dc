#pragma once

#include "Ferun/Video/Filter.h"

namespace ferun::video {

class Shader;

// A separable blur: across the rows into the scratch texture, then down the columns into the
// output. Only the part of the input that holds the picture is read and written: the box from
// (0, 0) to scale times the input's size. The output may be the input.
class BlurFilter : public Filter {
public:
    BlurFilter(Video& video, Texture* input, Texture* output, Texture* scratchTexture);

    void markUsed(CommandBuffer& commandBuffer) override;
    void render(CommandBuffer& commandBuffer) override;

    void setScale(float value) { scale = value; }
    float getScale() const { return scale; }
    // Replace a pass's fragment shader; its pipeline is built again on next use.
    void setHorizontalFragmentShader(Shader* shader);
    void setVerticalFragmentShader(Shader* shader);
    Shader* getHorizontalFragmentShader() const { return horizontalBlurFragmentShader; }
    Shader* getVerticalFragmentShader() const { return verticalBlurFragmentShader; }

private:
    Texture* scratchTexture;
    Shader* horizontalBlurFragmentShader;
    Framebuffer* horizontalBlurFramebuffer;
    Pipeline* horizontalBlurPipeline;
    RenderPass* horizontalBlurRenderPass;
    float scale = 1;
    UniformBufferPool* uniformBufferPool;
    Shader* verticalBlurFragmentShader;
    Framebuffer* verticalBlurFramebuffer;
    Pipeline* verticalBlurPipeline;
    RenderPass* verticalBlurRenderPass;
};

} // namespace ferun::video
