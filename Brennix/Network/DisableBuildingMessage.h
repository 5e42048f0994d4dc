#pragma once

#include "Brennix/Network/BuildingSwitchMessage.h"

#include <cstdint>

namespace brennix::network {

// Switches one building of a building group off (the building-group list entry): the group's id.
// On the host only for a group of the sending player.
class DisableBuildingMessage : public BuildingSwitchMessage {
public:
    explicit DisableBuildingMessage(std::int32_t connectionID = -1)
        : BuildingSwitchMessage(false, connectionID, nullptr)
    {
    }
    DisableBuildingMessage(Server* server, std::int32_t connectionID)
        : BuildingSwitchMessage(false, server, connectionID)
    {
    }
    DisableBuildingMessage(Client* client, std::int32_t connectionID)
        : BuildingSwitchMessage(false, client, connectionID)
    {
    }
    DisableBuildingMessage(std::int32_t connectionID, world::BuildingGroup* buildingGroup)
        : BuildingSwitchMessage(false, connectionID, buildingGroup)
    {
    }
};

} // namespace brennix::network
