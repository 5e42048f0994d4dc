#pragma once

#include "Brennix/Network/ItemUnitMessage.h"

#include <cstdint>

namespace brennix::network {

// A unit takes one of its player's unclaimed items (the unclaimed-items panel): the unit's id, then
// the item's id. On the host only for a unit of the sending player, in that player's turn.
class ClaimItemMessage : public ItemUnitMessage {
public:
    // Not the base's constructors: its (item, unit) order would read as (unit, item) here.
    explicit ClaimItemMessage(std::int32_t connectionID = -1) : ItemUnitMessage(connectionID) {}
    ClaimItemMessage(Server* server, std::int32_t connectionID) : ItemUnitMessage(server, connectionID) {}
    ClaimItemMessage(Client* client, std::int32_t connectionID) : ItemUnitMessage(client, connectionID) {}
    ClaimItemMessage(std::int32_t connectionID, world::Unit* unit, world::Item* item)
        : ItemUnitMessage(connectionID, item, unit)
    {
    }

    // Asserts the members the body needs.
    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    void apply(world::Item& item, world::Unit& unit) override;
};

} // namespace brennix::network
