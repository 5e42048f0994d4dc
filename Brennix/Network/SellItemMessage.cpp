#include "Brennix/Network/SellItemMessage.h"

#include "Brennix/World/Action/Unit/Shop.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::network {

// Only at a trader, where the peer's shop screen offers the sale.
void SellItemMessage::apply(world::Item& item, world::Unit& unit)
{
    if (unit.findTile() != nullptr && world::action::Shop::findShop(*unit.findTile()) != nullptr) {
        unit.sellItem(item);
    }
}

} // namespace brennix::network
