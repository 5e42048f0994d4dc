#pragma once

#include "Brennix/Network/BuildingSwitchMessage.h"

#include <cstdint>

namespace brennix::network {

// Switches one building of a building group on (the building-group list entry): the group's id.
// On the host only for a group of the sending player.
class EnableBuildingMessage : public BuildingSwitchMessage {
public:
    explicit EnableBuildingMessage(std::int32_t connectionID = -1)
        : BuildingSwitchMessage(true, connectionID, nullptr)
    {
    }
    EnableBuildingMessage(Server* server, std::int32_t connectionID)
        : BuildingSwitchMessage(true, server, connectionID)
    {
    }
    EnableBuildingMessage(Client* client, std::int32_t connectionID)
        : BuildingSwitchMessage(true, client, connectionID)
    {
    }
    EnableBuildingMessage(std::int32_t connectionID, world::BuildingGroup* buildingGroup)
        : BuildingSwitchMessage(true, connectionID, buildingGroup)
    {
    }
};

} // namespace brennix::network
