#pragma once

#include "Brennix/World/Model/FeatureModel.h"

namespace brennix::world {

// A river, drawn along the tile's river directions.
class RiverModel : public FeatureModel {};

} // namespace brennix::world
