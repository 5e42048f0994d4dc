#pragma once

#include "Brennix/World/Model/FeatureModel.h"

namespace brennix::world {

// Wildlife roaming the tile.
class AnimalsModel : public FeatureModel {};

} // namespace brennix::world
