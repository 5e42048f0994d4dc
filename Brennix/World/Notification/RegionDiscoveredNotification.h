#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

class Tile;

// The player saw a named region of the map for the first time: the tile that carries its name.
class RegionDiscoveredNotification : public Notification {
public:
    RegionDiscoveredNotification(Player& player, Tile& tile);
    explicit RegionDiscoveredNotification(World& world);

    std::string getName() const override;
    // The region's name kept by the tile.
    std::string getSummary() const override;
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    // Asserts "tile".
    Tile& getTile() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    Tile* tile = nullptr;
};

} // namespace brennix::world
