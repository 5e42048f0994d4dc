#include "Brennix/World/Type/UnitReadings.h"

#include "Brennix/World/Unit/Unit.h"

namespace brennix::world {

Player& unitPlayerOf(const Unit& unit) { return unit.getPlayer(); }

} // namespace brennix::world
