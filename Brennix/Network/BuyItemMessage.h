#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>
#include <string>

namespace brennix::world {
class ItemType;
class Unit;
} // namespace brennix::world

namespace brennix::network {

// A unit buys an item of a type (the item shop): the item type (data reference), then the unit
// (entity reference). On the host only for a unit of the sending player.
class BuyItemMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    BuyItemMessage(std::int32_t connectionID, const world::ItemType* itemType, world::Unit* unit)
        : CommunicatorMessage(connectionID), itemType(itemType), unit(unit)
    {
    }

    const world::ItemType* getItemType() const { return itemType; }
    world::Unit* getUnit() const { return unit; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    const world::ItemType* itemType = nullptr;
    world::Unit* unit = nullptr;
};

} // namespace brennix::network
