#include "Brennix/World/Effect/GenericAttributeEffects.h"

namespace brennix::world::generic_attribute_effects {

template void add<1>(Registry& registry);

} // namespace brennix::world::generic_attribute_effects
