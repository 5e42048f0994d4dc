#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>

namespace brennix::world {
class Item;
class Unit;
} // namespace brennix::world

namespace brennix::network {

// A command about one item and one unit: the item, then the unit (entity references). On the host
// a derived class's command is applied only when both are known and the unit belongs to the
// sending player.
class ItemUnitMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    ItemUnitMessage(std::int32_t connectionID, world::Item* item, world::Unit* unit)
        : CommunicatorMessage(connectionID), item(item), unit(unit)
    {
    }

    world::Item* getItem() const { return item; }
    world::Unit* getUnit() const { return unit; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

protected:
    void encodeItem(ferun::core::Packet& packet) const;
    void encodeUnit(ferun::core::Packet& packet) const;
    void decodeItem(ferun::core::Packet& packet);
    void decodeUnit(ferun::core::Packet& packet);
    // Once the body is read: on the host, applies the command for a unit of the sending player.
    void applyForSender(ferun::core::Packet& packet);
    // The command itself, on the host, for a unit the sending player owns.
    virtual void apply(world::Item& item, world::Unit& unit) = 0;

private:
    world::Item* item = nullptr;
    world::Unit* unit = nullptr;
};

} // namespace brennix::network
