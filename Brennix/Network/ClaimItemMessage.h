#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::world {
class Item;
class Unit;
} // namespace brennix::world

namespace brennix::network {

// A unit takes one of its player's unclaimed items (the unclaimed-items panel): the unit's id, then
// the item's id. On the host only for a unit of the sending player.
class ClaimItemMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    ClaimItemMessage(std::int32_t connectionID, world::Unit* unit, world::Item* item)
        : CommunicatorMessage(connectionID), unit(unit), item(item)
    {
    }

    world::Unit* getUnit() const { return unit; }
    world::Item* getItem() const { return item; }

    // Asserts the members the body needs.
    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    world::Unit* unit = nullptr;
    world::Item* item = nullptr;
};

} // namespace brennix::network
