#pragma once

#include "Brennix/Scene/PostEffect/FilterPass.h"

namespace brennix::scene::posteffect {

// Lays the halo of what glows over the picture drawn so far and writes the result into the
// picture the later passes finish: the map's from "DisplayBuffer" into "Display", the
// portrait's from "PortraitBuffer" into "Portrait".
class Glow : public FilterPass {
public:
    Glow(Scene& scene, bool portrait);
};

} // namespace brennix::scene::posteffect
