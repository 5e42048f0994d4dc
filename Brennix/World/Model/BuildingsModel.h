#pragma once

#include "Brennix/World/Model/FeatureModel.h"

namespace brennix::world {

// Structures standing on the tile.
class BuildingsModel : public FeatureModel {};

} // namespace brennix::world
