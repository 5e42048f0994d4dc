#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

class Tile;
class UnitType;

// The player saw a kind of unit for the first time, on that tile; an alert unless the unit
// belonged to an ally.
class UnitTypeDiscoveredNotification : public Notification {
public:
    UnitTypeDiscoveredNotification(Player& player, bool allied, Tile& tile, const UnitType& unitType);
    explicit UnitTypeDiscoveredNotification(World& world);

    std::string getName() const override;
    // The unit type's icon.
    std::string getIcon() const override;
    std::string getSummary() const override;
    bool isAlert() const override { return !allied; }
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    bool isAllied() const { return allied; }
    // Each asserts its member.
    Tile& getTile() const;
    const UnitType& getUnitType() const;

    // The allied byte exists in data of "1.6.3" on.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    bool allied = false;
    Tile* tile = nullptr;
    const UnitType* unitType = nullptr;
};

} // namespace brennix::world
