#pragma once

#include "Brennix/Network/ItemUnitMessage.h"

namespace brennix::network {

// Puts an item into a unit's items: the item, then the unit (entity references). Nothing in the
// game sends it; the host never applies one from a client, since it would make items appear.
class AddItemMessage : public ItemUnitMessage {
public:
    using ItemUnitMessage::ItemUnitMessage;

    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    void apply(world::Item& item, world::Unit& unit) override;
};

} // namespace brennix::network
