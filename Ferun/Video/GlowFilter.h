#pragma once

#include "Ferun/Video/Filter.h"

#include <memory>

namespace ferun::video {

class BlurFilter;
class DoubleBlendFilter;
class ScaleFilter;

// Makes bright things glow: a smaller copy of the glow source is blurred with the wide
// seven-tap kernel, then the picture, the glow source and the blurred halo are blended into
// the output.
class GlowFilter : public Filter {
public:
    GlowFilter(Video& video, Texture* input, Texture* output, Texture* glowSource, Texture* blurTarget,
               Texture* blurScratch);
    // The scale filter, then the blend, then the blur.
    ~GlowFilter() override;

    // Nothing: its parts are prepared as they render.
    void markUsed(CommandBuffer& commandBuffer) override;
    void render(CommandBuffer& commandBuffer) override;

    BlurFilter& getBlurFilter() const { return *blurFilter; }
    DoubleBlendFilter& getDoubleBlendFilter() const { return *doubleBlendFilter; }

private:
    std::unique_ptr<BlurFilter> blurFilter;
    std::unique_ptr<DoubleBlendFilter> doubleBlendFilter;
    std::unique_ptr<ScaleFilter> scaleFilter;
};

} // namespace ferun::video
