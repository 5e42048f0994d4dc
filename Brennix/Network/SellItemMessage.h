#pragma once

#include "Brennix/Network/ItemUnitMessage.h"

namespace brennix::network {

// A unit sells an item it holds (the item shop): the item, then the unit (entity references). On
// the host only for a unit of the sending player.
class SellItemMessage : public ItemUnitMessage {
public:
    using ItemUnitMessage::ItemUnitMessage;

private:
    void apply(world::Item& item, world::Unit& unit) override;
};

} // namespace brennix::network
