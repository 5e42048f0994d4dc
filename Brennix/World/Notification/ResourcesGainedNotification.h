#pragma once

#include "Brennix/World/Notification/Notification.h"

#include <string>

namespace brennix::world {

// Resources a player gained: the amount and the resource's name ("Influence"). Never listed:
// the map overlays read it from its fields.
class ResourcesGainedNotification : public Notification {
public:
    ResourcesGainedNotification(Player& player, const std::string& resource, double amount);
    explicit ResourcesGainedNotification(World& world);

    std::string getSummary() const override { return {}; }
    bool isRecent() const override { return false; }

    double getAmount() const { return amount; }
    const std::string& getResource() const { return resource; }

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    double amount = 0.0;
    std::string resource;
};

} // namespace brennix::world
