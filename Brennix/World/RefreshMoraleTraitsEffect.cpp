#include "Brennix/World/RefreshMoraleTraitsEffect.h"

#include "Brennix/World/Unit.h"

namespace brennix::world {

void RefreshMoraleTraitsEffect::affect(Unit& unit, const ModifierParameters&) const { unit.refreshMoraleTraits(); }

} // namespace brennix::world
