#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

class Tile;
class Unit;
class UnitType;

// A unit was replaced by a unit of another type (perhaps of another player): for the old
// unit's owner.
class UnitTransformedNotification : public Notification {
public:
    UnitTransformedNotification(Unit& oldUnit, Unit& newUnit);
    explicit UnitTransformedNotification(World& world);

    std::string getName() const override;
    // The new unit type's icon.
    std::string getIcon() const override;
    std::string getSummary() const override;
    bool isRecent() const override
    {
        return Notification::isRecent() && (isControlled(findPlayer()) || isControlled(newUnitPlayer));
    }

    // Each asserts its member.
    const UnitType& getOldUnitType() const;
    Player& getNewUnitPlayer() const;
    const UnitType& getNewUnitType() const;
    Tile& getTile() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    const UnitType* oldUnitType = nullptr;
    Player* newUnitPlayer = nullptr;
    const UnitType* newUnitType = nullptr;
    Tile* tile = nullptr;
};

} // namespace brennix::world
