#pragma once

#include "Brennix/World/Unit/ResourceBlocks.h"

namespace brennix::world {
class Attributable;
}

namespace brennix::world::resource {

// The block of what the attributable yields per turn under its own parameters: each yield
// attribute (Biomass, Food, ..., PopulationLimit, Growth, CityRadius) less its upkeep times the
// set-up's upkeep factor where the resource has one (Loyalty only when loyaltyUpkeep is set). A
// value that is not finite counts as 0: it must never reach a stockpile.
AllResources evaluateYields(const Attributable& attributable, double upkeepFactor, bool loyaltyUpkeep);

// 0 for a NaN or an infinity.
inline double finiteOrZero(double value) { return value - value == 0.0 ? value : 0.0; }

} // namespace brennix::world::resource
