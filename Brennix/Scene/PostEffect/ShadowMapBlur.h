#pragma once

#include "Brennix/Scene/PostEffect/FilterPass.h"

namespace brennix::scene::posteffect {

// Softens the shadow map's edges before the map samples it ("ShadowMapBlur"), or the
// portrait's region of it ("PortraitShadowMapBlur") at the portrait's scale of the map.
class ShadowMapBlur : public FilterPass {
public:
    // The portrait's blur reads the scale of its own region of the map: 1 when it has none.
    ShadowMapBlur(Scene& scene, bool portrait, float scale = 1.0f);
};

} // namespace brennix::scene::posteffect
