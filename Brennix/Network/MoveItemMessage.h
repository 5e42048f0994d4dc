#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>
#include <string>

namespace brennix::world {
class Item;
class Unit;
} // namespace brennix::world

namespace brennix::network {

// An item changes its slot within a unit, or goes to another unit (the items panel): the item, the
// from slot (u32), the from unit, the to slot (u32), the to unit (entity references). Between two
// units the slots are not used. On the host only in the sending player's turn, for an item that
// a unit of the sending player holds, and between units only to an allied unit beside it.
class MoveItemMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    MoveItemMessage(std::int32_t connectionID, world::Item* item, std::uint32_t fromSlot, world::Unit* fromUnit,
                    std::uint32_t toSlot, world::Unit* toUnit)
        : CommunicatorMessage(connectionID), item(item), fromSlot(fromSlot), fromUnit(fromUnit), toSlot(toSlot),
          toUnit(toUnit)
    {
    }

    world::Item* getItem() const { return item; }
    std::uint32_t getFromSlot() const { return fromSlot; }
    world::Unit* getFromUnit() const { return fromUnit; }
    std::uint32_t getToSlot() const { return toSlot; }
    world::Unit* getToUnit() const { return toUnit; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    world::Item* item = nullptr;
    std::uint32_t fromSlot = 0;
    world::Unit* fromUnit = nullptr;
    std::uint32_t toSlot = 0;
    world::Unit* toUnit = nullptr;
};

} // namespace brennix::network
