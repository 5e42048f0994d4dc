#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

class Tile;
class Unit;
class UnitType;

// About one unit, for its owner: where it stood and its type.
class UnitNotification : public Notification {
public:
    explicit UnitNotification(Unit& unit);
    explicit UnitNotification(World& world);

    // The unit type's icon.
    std::string getIcon() const override;
    // The unit type's shown name.
    std::string getSummary() const override;

    Tile* findTile() const { return tile; }
    // Asserts "unitType".
    const UnitType& getUnitType() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    Tile* tile = nullptr;
    const UnitType* unitType = nullptr;
};

} // namespace brennix::world
