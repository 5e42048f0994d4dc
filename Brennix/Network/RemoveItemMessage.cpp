#include "Brennix/Network/RemoveItemMessage.h"

#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::network {

void RemoveItemMessage::apply(world::Item& item, world::Unit& unit)
{
    if (!unit.getItems().contains(item)) {
        return;
    }
    unit.getItems().remove(item);
}

} // namespace brennix::network
