#include "Brennix/Scene/PostEffect/ShadowMapBlur.h"

#include "Brennix/Scene/Scene.h"
#include "Ferun/Video/BlurFilter.h"

namespace brennix::scene::posteffect {

ShadowMapBlur::ShadowMapBlur(Scene& scene, bool portrait, float scale)
    : FilterPass(scene, portrait ? "PortraitShadowMapBlur" : "ShadowMapBlur")
{
    ferun::video::Texture* shadows = texture("ShadowMapColor");
    auto blur = std::make_unique<ferun::video::BlurFilter>(scene.getVideo(), shadows, shadows, texture("ShadowMapBuffer"));
    if (portrait) {
        blur->setScale(scale);
    }
    filter = std::move(blur);
}

} // namespace brennix::scene::posteffect
