#include "Brennix/World/Effect/UnitEffect.h"

namespace brennix::world {

std::string UnitEffect::getDescription(const ModifierParameters&) const { return {}; }

} // namespace brennix::world
