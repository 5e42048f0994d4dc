#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>
#include <string>

namespace brennix::world {
class Unit;
}

namespace brennix::network {

// Renames a unit (the city name box, the selection panel): the unit (entity reference), then the
// name (string). On the host only for a unit of the sending player, and for a name no longer than
// a player's and without control characters.
class SetUnitNameMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    SetUnitNameMessage(std::int32_t connectionID, world::Unit* unit, std::string name)
        : CommunicatorMessage(connectionID), unit(unit), name(std::move(name))
    {
    }

    world::Unit* getUnit() const { return unit; }
    const std::string& getName() const { return name; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    world::Unit* unit = nullptr;
    std::string name;
};

} // namespace brennix::network
