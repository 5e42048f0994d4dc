#pragma once

#include "Brennix/World/Model/FeatureModel.h"

namespace brennix::world {

// An outpost, in its owner's colours.
class OutpostModel : public FeatureModel {};

} // namespace brennix::world
