#pragma once

#include "Brennix/World/Model/FeatureModel.h"

namespace brennix::world {

// A smoke screen.
class SmokeScreenModel : public FeatureModel {};

} // namespace brennix::world
