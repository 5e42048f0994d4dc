#pragma once

#include "Brennix/World/Notification/Notification.h"

#include <string>

namespace brennix::world {

class City;
class Tile;

// A city took a tile into its borders: the city's name as it was then and the tile.
class TileAcquiredNotification : public Notification {
public:
    TileAcquiredNotification(City& city, Tile& tile);
    explicit TileAcquiredNotification(World& world);

    std::string getName() const override;
    // The escaped city name and the tile's coordinates.
    std::string getSummary() const override;
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    const std::string& getCityName() const { return cityName; }
    // Asserts "tile".
    Tile& getTile() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::string cityName;
    Tile* tile = nullptr;
};

} // namespace brennix::world
