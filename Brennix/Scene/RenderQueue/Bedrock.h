#pragma once

#include "Brennix/Scene/RenderQueue/MaskedGroundDecals.h"

namespace brennix::scene::renderqueue {

// Bedrock features: drawn as masked decals, with their block.
class Bedrock : public MaskedGroundDecals {
public:
    using MaskedGroundDecals::MaskedGroundDecals;
};

} // namespace brennix::scene::renderqueue
