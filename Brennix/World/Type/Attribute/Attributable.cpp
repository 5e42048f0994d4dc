#include "Brennix/World/Type/Attribute/Attributable.h"

#include "Brennix/World/Type/ModifierParameters.h"

namespace brennix::world {

void Attributable::modify(Attribute& attribute) const { modify(attribute, ModifierParameters::getDefault()); }

} // namespace brennix::world
