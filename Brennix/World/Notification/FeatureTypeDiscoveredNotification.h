#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

class FeatureType;
class Tile;

// The player saw a kind of feature for the first time, on that tile.
class FeatureTypeDiscoveredNotification : public Notification {
public:
    FeatureTypeDiscoveredNotification(Player& player, const FeatureType& featureType, Tile& tile);
    explicit FeatureTypeDiscoveredNotification(World& world);

    std::string getName() const override;
    std::string getIcon() const override;
    std::string getSummary() const override;
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    // Each asserts its member ("featureType", "tile").
    const FeatureType& getFeatureType() const;
    Tile& getTile() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    const FeatureType* featureType = nullptr;
    Tile* tile = nullptr;
};

} // namespace brennix::world
