#pragma once

#include "Brennix/World/Notification/Notification.h"

#include <string>

namespace brennix::world {

class City;
class FeatureType;
class Tile;

// A city cleared a feature off one of its tiles: the city's name as it was then, the removed
// feature's type and the tile.
class TileClearedNotification : public Notification {
public:
    TileClearedNotification(City& city, const FeatureType& featureType, Tile& tile);
    explicit TileClearedNotification(World& world);

    std::string getName() const override;
    // The escaped city name, the feature type's name and the tile's coordinates.
    std::string getSummary() const override;
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    const std::string& getCityName() const { return cityName; }
    const FeatureType* findFeatureType() const { return featureType; }
    // Asserts "tile".
    Tile& getTile() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::string cityName;
    const FeatureType* featureType = nullptr;
    Tile* tile = nullptr;
};

} // namespace brennix::world
