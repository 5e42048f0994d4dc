#pragma once

#include "Brennix/Network/ItemUnitMessage.h"

namespace brennix::network {

// Takes an item out of a unit's items (the items panel): the item, then the unit (entity
// references). On the host only for a unit of the sending player that holds the item, in that
// player's turn.
class RemoveItemMessage : public ItemUnitMessage {
public:
    using ItemUnitMessage::ItemUnitMessage;

private:
    void apply(world::Item& item, world::Unit& unit) override;
};

} // namespace brennix::network
