#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <string>


namespace brennix::network {

// A player's colour (the lobby's player slot): the colour's name (string), which must name one of
// the factions' colours exactly; another is refused with a warning.
// On the host it sets the sending player's seat, and only in the lobby (never in a running game).
class SetPlayerColorMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    SetPlayerColorMessage(std::int32_t connectionID, std::string colorName)
        : CommunicatorMessage(connectionID), colorName(std::move(colorName))
    {
    }

    const std::string& getColorName() const { return colorName; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::string colorName;
};

} // namespace brennix::network
