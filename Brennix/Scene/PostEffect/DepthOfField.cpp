#include "Brennix/Scene/PostEffect/DepthOfField.h"

#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/DepthOfFieldFilter.h"

#include <algorithm>

namespace brennix::scene::posteffect {

DepthOfField::DepthOfField(PostEffects& chain) : FilterPass(chain.getGameScene(), "PostEffects"), chain(chain)
{
    Scene& scene = chain.getGameScene();
    filter = std::make_unique<ferun::video::DepthOfFieldFilter>(scene.getVideo(), texture("Display"),
                                                                texture("PostEffects0"), texture("PostEffects1"),
                                                                texture("DisplayDepth"));
    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel2"));
}

void DepthOfField::update(double frameTime)
{
    if (fadeOut) {
        if (strength > 0) {
            strength = std::max(strength - 4 * frameTime, 0.0);
        }
    } else if (strength < 1) {
        strength = std::min(strength + 4 * frameTime, 1.0);
    }
    Scene& scene = chain.getGameScene();
    const float z = scene.getSceneCamera().project(scene.getCameraManager().getLookAt()).z;
    const float inner = 1.0f - 1.0f / (z * 4999.0f + 1.0f);
    focusDepth = static_cast<float>(static_cast<double>(inner) - 0.05);
}

float DepthOfField::toBufferDepth(float focus)
{
    // focus = 1 - 1 / (z x 4999 + 1) for the buffer's z, as the update finds it.
    if (!(focus < 1)) {
        return 1;
    }
    return std::max((1.0f / (1.0f - std::max(focus, 0.0f)) - 1.0f) / 4999.0f, 0.0f);
}

void DepthOfField::render(ferun::video::CommandBuffer& commandBuffer)
{
    auto& depthOfField = static_cast<ferun::video::DepthOfFieldFilter&>(*filter);
    depthOfField.strength = static_cast<float>(strength);
    depthOfField.focusDepth = toBufferDepth(focusDepth);
    FilterPass::render(commandBuffer);
}

} // namespace brennix::scene::posteffect
