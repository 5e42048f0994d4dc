#include "Brennix/World/Effect/PlayerEffect.h"

namespace brennix::world {

std::string PlayerEffect::getDescription(const ModifierParameters&) const { return {}; }

} // namespace brennix::world
