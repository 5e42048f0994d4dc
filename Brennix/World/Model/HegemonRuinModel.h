#pragma once

#include "Brennix/World/Model/FeatureModel.h"

namespace brennix::world {

// A ruin of the old hegemony.
class HegemonRuinModel : public FeatureModel {};

} // namespace brennix::world
