#include "Brennix/Network/RemoveItemMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::network {

void RemoveItemMessage::apply(world::Item& item, world::Unit& unit)
{
    // The unit is the sender's: a removal counts in the sender's turn only, as on the host's
    // screen.
    if (!unit.getPlayer().canAct() || !unit.getItems().contains(item)) {
        return;
    }
    unit.getItems().remove(item);
}

} // namespace brennix::network
