#pragma once

#include "Brennix/World/Model/FeatureModel.h"

namespace brennix::world {

// A dome over the tile.
class StasimorDomeModel : public FeatureModel {};

} // namespace brennix::world
