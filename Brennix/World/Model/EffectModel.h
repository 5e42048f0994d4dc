#pragma once

#include "Brennix/World/Model/FeatureModel.h"

namespace brennix::world {

// A feature shown as an effect only.
class EffectModel : public FeatureModel {};

} // namespace brennix::world
