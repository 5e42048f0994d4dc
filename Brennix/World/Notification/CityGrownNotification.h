#pragma once

#include "Brennix/World/Notification/Notification.h"

#include <string>

namespace brennix::world {

class City;
class Tile;

// A city gained a person: for the city's player, with the city's name as it was then and its
// population over its limit ("5 / 6").
class CityGrownNotification : public Notification {
public:
    CityGrownNotification(City& city, const std::string& populationText);
    explicit CityGrownNotification(World& world);

    std::string getName() const override;
    // The escaped city name and the population text.
    std::string getSummary() const override;
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    const std::string& getCityName() const { return cityName; }
    const std::string& getPopulationText() const { return populationText; }
    // Asserts "tile".
    Tile& getTile() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::string cityName;
    std::string populationText;
    Tile* tile = nullptr;
};

} // namespace brennix::world
