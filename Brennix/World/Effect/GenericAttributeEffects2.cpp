#include "Brennix/World/Effect/GenericAttributeEffects.h"

namespace brennix::world::generic_attribute_effects {

template void add<2>(Registry& registry);

} // namespace brennix::world::generic_attribute_effects
