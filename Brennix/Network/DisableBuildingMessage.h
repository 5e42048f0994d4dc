#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::world {
class BuildingGroup;
}

namespace brennix::network {

// Switches one building of a building group off (the building-group list entry): the group's id.
// On the host only for a group of the sending player.
class DisableBuildingMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
    DisableBuildingMessage(std::int32_t connectionID, world::BuildingGroup* buildingGroup)
        : CommunicatorMessage(connectionID), buildingGroup(buildingGroup)
    {
    }

    world::BuildingGroup* getBuildingGroup() const { return buildingGroup; }

    // Asserts the members the body needs.
    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    world::BuildingGroup* buildingGroup = nullptr;
};

} // namespace brennix::network
