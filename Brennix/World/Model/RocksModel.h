#pragma once

#include "Brennix/World/Model/FeatureModel.h"

namespace brennix::world {

// Rocks scattered over the tile.
class RocksModel : public FeatureModel {};

} // namespace brennix::world
