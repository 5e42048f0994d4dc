#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>
#include <string>

namespace brennix::world {
class Unit;
}

namespace brennix::network {

// A carried unit changes its slot in its transport (the cargo panel): the from slot and the to
// slot (u32), then the unit (entity reference). On the host only in the sending player's turn,
// for a unit of the sending player in a transport of the sending player.
class MoveCargoMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    MoveCargoMessage(std::int32_t connectionID, std::uint32_t fromSlot, std::uint32_t toSlot, world::Unit* unit)
        : CommunicatorMessage(connectionID), fromSlot(fromSlot), toSlot(toSlot), unit(unit)
    {
    }

    std::uint32_t getFromSlot() const { return fromSlot; }
    std::uint32_t getToSlot() const { return toSlot; }
    world::Unit* getUnit() const { return unit; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::uint32_t fromSlot = 0;
    std::uint32_t toSlot = 0;
    world::Unit* unit = nullptr;
};

} // namespace brennix::network
