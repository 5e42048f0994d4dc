#pragma once

#include "Brennix/World/Model/FeatureModel.h"

namespace brennix::world {

// The bare rock a biomass faction's city leaves.
class BedrockModel : public FeatureModel {};

} // namespace brennix::world
