#include "Brennix/Scene/PostEffect/DepthFog.h"

#include "Brennix/Scene/PostEffect/DepthOfField.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/Video/DepthFogFilter.h"

namespace brennix::scene::posteffect {

DepthFog::DepthFog(PostEffects& chain) : FilterPass(chain.getGameScene(), "PostEffects"), chain(chain)
{
    auto fog = std::make_unique<ferun::video::DepthFogFilter>(chain.getGameScene().getVideo(), texture("DisplayDepth"),
                                                              texture("Display"));
    fog->color = ferun::core::Color(0.75f, 0.75f, 0.75f, 1.0f);
    filter = std::move(fog);
}

ferun::video::DepthFogFilter& DepthFog::getDepthFogFilter() const
{
    return static_cast<ferun::video::DepthFogFilter&>(*filter);
}

void DepthFog::render(ferun::video::CommandBuffer& commandBuffer)
{
    getDepthFogFilter().focusDepth = DepthOfField::toBufferDepth(chain.getDepthOfField().getFocusDepth());
    FilterPass::render(commandBuffer);
}

} // namespace brennix::scene::posteffect
