#include "Brennix/Network/SellItemMessage.h"

#include "Brennix/World/Unit/Unit.h"

namespace brennix::network {

void SellItemMessage::apply(world::Item& item, world::Unit& unit) { unit.sellItem(item); }

} // namespace brennix::network
