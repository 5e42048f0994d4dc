#include "Ferun/Video/GlowFilter.h"

#include "Ferun/Video/BlurFilter.h"
#include "Ferun/Video/DoubleBlendFilter.h"
#include "Ferun/Video/ScaleFilter.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Video.h"

namespace ferun::video {

GlowFilter::GlowFilter(Video& video, Texture* input, Texture* output, Texture* glowSource, Texture* blurTarget,
                       Texture* blurScratch)
    : Filter(video, input, output)
{
    scaleFilter = std::make_unique<ScaleFilter>(video, glowSource, blurTarget);
    blurFilter = std::make_unique<BlurFilter>(video, blurTarget, blurTarget, blurScratch);
    blurFilter->setHorizontalFragmentShader(&video.getShaderManager().get("Fragment/HorizontalBlur7", true));
    blurFilter->setVerticalFragmentShader(&video.getShaderManager().get("Fragment/VerticalBlur7", true));
    doubleBlendFilter = std::make_unique<DoubleBlendFilter>(video, input, glowSource, blurTarget, output);
}

GlowFilter::~GlowFilter()
{
    scaleFilter.reset();
    doubleBlendFilter.reset();
    blurFilter.reset();
}

void GlowFilter::markUsed(CommandBuffer& /*commandBuffer*/) {}

void GlowFilter::render(CommandBuffer& commandBuffer)
{
    scaleFilter->markUsed(commandBuffer);
    scaleFilter->render(commandBuffer);
    blurFilter->markUsed(commandBuffer);
    blurFilter->render(commandBuffer);
    doubleBlendFilter->markUsed(commandBuffer);
    doubleBlendFilter->render(commandBuffer);
}

} // namespace ferun::video
