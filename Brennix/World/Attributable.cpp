#include "Brennix/World/Attributable.h"

#include "Brennix/World/ModifierParameters.h"

namespace brennix::world {

void Attributable::modify(Attribute& attribute) const { modify(attribute, ModifierParameters::getDefault()); }

} // namespace brennix::world
