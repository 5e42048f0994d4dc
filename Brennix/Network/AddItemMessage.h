#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>
#include <string>

namespace brennix::world {
class Item;
class Unit;
} // namespace brennix::world

namespace brennix::network {

// Puts an item into a unit's items: the item, then the unit (entity references). Nothing in the
// game sends it; the host never applies one from a client, since it would make items appear.
class AddItemMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    AddItemMessage(std::int32_t connectionID, world::Item* item, world::Unit* unit)
        : CommunicatorMessage(connectionID), item(item), unit(unit)
    {
    }

    world::Item* getItem() const { return item; }
    world::Unit* getUnit() const { return unit; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    world::Item* item = nullptr;
    world::Unit* unit = nullptr;
};

} // namespace brennix::network
