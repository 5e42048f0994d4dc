#include "Brennix/Scene/PostEffect/Glow.h"

#include "Brennix/Scene/Scene.h"
#include "Ferun/Video/GlowFilter.h"

namespace brennix::scene::posteffect {

Glow::Glow(Scene& scene, bool portrait) : FilterPass(scene, portrait ? "PortraitPostEffects" : "PostEffects")
{
    if (portrait) {
        filter = std::make_unique<ferun::video::GlowFilter>(scene.getVideo(), texture("PortraitBuffer"),
                                                            texture("Portrait"), texture("PortraitGlow"),
                                                            texture("PortraitBlur1"), texture("PortraitBlur2"));
    } else {
        filter = std::make_unique<ferun::video::GlowFilter>(scene.getVideo(), texture("DisplayBuffer"),
                                                            texture("Display"), texture("Glow"),
                                                            texture("PostEffects3"), texture("PostEffects4"));
    }
}

} // namespace brennix::scene::posteffect
