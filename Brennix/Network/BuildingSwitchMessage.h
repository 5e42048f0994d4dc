#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>

namespace brennix::world {
class BuildingGroup;
}

namespace brennix::network {

// Switches one building of a building group on or off, as the derived class fixes (the
// building-group list entry): the group's id. On the host only for a group of the sending player.
class BuildingSwitchMessage : public CommunicatorMessage {
public:
    world::BuildingGroup* getBuildingGroup() const { return buildingGroup; }
    // Whether the message switches the building on.
    bool isEnabling() const { return enabling; }

    // Asserts the members the body needs.
    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

protected:
    BuildingSwitchMessage(bool enabling, std::int32_t connectionID, world::BuildingGroup* buildingGroup)
        : CommunicatorMessage(connectionID), enabling(enabling), buildingGroup(buildingGroup)
    {
    }
    BuildingSwitchMessage(bool enabling, Server* server, std::int32_t connectionID)
        : CommunicatorMessage(server, connectionID), enabling(enabling)
    {
    }
    BuildingSwitchMessage(bool enabling, Client* client, std::int32_t connectionID)
        : CommunicatorMessage(client, connectionID), enabling(enabling)
    {
    }

private:
    bool enabling;
    world::BuildingGroup* buildingGroup = nullptr;
};

} // namespace brennix::network
