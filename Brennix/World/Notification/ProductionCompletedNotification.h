#pragma once

#include "Brennix/World/Notification/Notification.h"

#include <string>

namespace brennix::world {

class BuildingGroup;
class Tile;

// A building group finished what it was building: the shown name of the thing built and the
// city's name as it was then.
class ProductionCompletedNotification : public Notification {
public:
    ProductionCompletedNotification(BuildingGroup& group, const std::string& productionName);
    explicit ProductionCompletedNotification(World& world);

    std::string getName() const override;
    // The escaped city name and the production's name.
    std::string getSummary() const override;
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    const std::string& getProductionName() const { return productionName; }
    const std::string& getCityName() const { return cityName; }
    // Asserts "tile".
    Tile& getTile() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::string productionName;
    std::string cityName;
    Tile* tile = nullptr;
};

} // namespace brennix::world
