#pragma once

#include "Brennix/Scene/PostEffect/FilterPass.h"

namespace brennix::scene::posteffect {

// Smooths hard edges of the finished picture: the map's in "PostEffects" over "Display", the
// portrait's in "PortraitPostEffects" over "Portrait".
class FXAA : public FilterPass {
public:
    FXAA(Scene& scene, bool portrait);
};

} // namespace brennix::scene::posteffect
