#include "Brennix/Scene/PostEffect/FXAA.h"

#include "Brennix/Scene/Scene.h"
#include "Ferun/Video/FXAAFilter.h"

namespace brennix::scene::posteffect {

FXAA::FXAA(Scene& scene, bool portrait) : FilterPass(scene, portrait ? "PortraitPostEffects" : "PostEffects")
{
    ferun::video::Texture* picture = texture(portrait ? "Portrait" : "Display");
    filter = std::make_unique<ferun::video::FXAAFilter>(scene.getVideo(), picture, picture,
                                                        texture(portrait ? "PortraitFXAA" : "PostEffects2"));
}

} // namespace brennix::scene::posteffect
