#pragma once

#include "Brennix/World/Notification/ResourcesGainedNotification.h"

#include <cstdint>

namespace brennix::world {

class Unit;

// What a unit gained for its owner (experience, combat); the unit by id, -1 for none.
class ResourcesGainedUnitNotification : public ResourcesGainedNotification {
public:
    ResourcesGainedUnitNotification(Unit& unit, const std::string& resource, double amount);
    explicit ResourcesGainedUnitNotification(World& world);

    std::string getName() const override;

    std::int32_t getUnitID() const { return unitID; }

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::int32_t unitID = -1;
};

} // namespace brennix::world
