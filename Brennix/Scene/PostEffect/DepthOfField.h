#pragma once

#include "Brennix/Scene/PostEffect/FilterPass.h"

namespace brennix::scene::posteffect {

class PostEffects;

// Blurs the map away from the depth of the camera's look-at point while full-screen panels
// are open: the strength fades in or out over a quarter of a second. The focus follows the
// look-at point every frame, also while the pass is switched off (the depth fog starts there).
class DepthOfField : public FilterPass {
public:
    explicit DepthOfField(PostEffects& chain);

    // The fade and the focus of one frame ("Parallel2" update queue).
    void update(double frameTime) override;
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    using FilterPass::render;

    // The focus is a fraction of the view's depth range (1 at the near plane, 0 at the far);
    // the filters compare it with the depth buffer's values, which fall as 1 / distance: this is
    // the buffer's value at the same distance.
    static float toBufferDepth(float focus);

    double getStrength() const { return strength; }
    void setStrength(double value) { strength = value; }
    float getFocusDepth() const { return focusDepth; }
    bool isFadingOut() const { return fadeOut; }
    void setFadeOut(bool value) { fadeOut = value; }

private:
    double strength = 0;
    float focusDepth = 0.5f;
    bool fadeOut = true;
    PostEffects& chain;
};

} // namespace brennix::scene::posteffect
