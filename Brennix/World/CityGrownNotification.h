#pragma once

#include "Brennix/World/Notification.h"

#include <string>

namespace brennix::world {

class City;

// A city gained a person: for the city's player, with the city's name as it was then and its
// population over its limit ("5 / 6").
class CityGrownNotification : public Notification {
public:
    CityGrownNotification(City& city, std::string text);
    explicit CityGrownNotification(World& world);

    std::string getName() const override { return "CityGrown"; }

    City* getCity() const { return city; }
    const std::string& getCityName() const { return cityName; }
    const std::string& getText() const { return text; }

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    City* city = nullptr;
    std::string cityName;
    std::string text;
};

} // namespace brennix::world
