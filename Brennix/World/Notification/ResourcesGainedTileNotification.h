#pragma once

#include "Brennix/World/Notification/ResourcesGainedNotification.h"

namespace brennix::world {

class Tile;

// What a resource deposit yielded to the owner of its tile's outpost.
class ResourcesGainedTileNotification : public ResourcesGainedNotification {
public:
    ResourcesGainedTileNotification(Player& player, Tile& tile, const std::string& resource, double amount);
    explicit ResourcesGainedTileNotification(World& world);

    std::string getName() const override;
    // Asserts "tile".
    Tile& getTile() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    Tile* tile = nullptr;
};

} // namespace brennix::world
