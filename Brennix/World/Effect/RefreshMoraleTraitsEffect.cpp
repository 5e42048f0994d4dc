#include "Brennix/World/Effect/RefreshMoraleTraitsEffect.h"

#include "Brennix/World/Unit/Unit.h"

namespace brennix::world {

void RefreshMoraleTraitsEffect::affect(Unit& unit, const ModifierParameters&) const { unit.refreshMoraleTraits(); }

} // namespace brennix::world
