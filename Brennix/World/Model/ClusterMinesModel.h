#pragma once

#include "Brennix/World/Model/FeatureModel.h"

namespace brennix::world {

// A minefield.
class ClusterMinesModel : public FeatureModel {};

} // namespace brennix::world
