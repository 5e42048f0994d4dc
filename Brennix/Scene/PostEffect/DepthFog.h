#pragma once

#include "Brennix/Scene/PostEffect/FilterPass.h"

namespace ferun::video {
class DepthFogFilter;
}

namespace brennix::scene::posteffect {

class PostEffects;

// Lays a haze over what lies beyond the depth of field's focus; the environment tints it.
class DepthFog : public FilterPass {
public:
    explicit DepthFog(PostEffects& chain);

    // Starts the fog at the depth of field's focus; asserts "depthOfField" without one.
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    using FilterPass::render;

    ferun::video::DepthFogFilter& getDepthFogFilter() const;

private:
    PostEffects& chain;
};

} // namespace brennix::scene::posteffect
