#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

class Tile;
class Trait;
class TraitType;
class Unit;
class UnitType;

// A unit received a trait: for its owner, the unit's tile and type and the trait's type.
class UnitGainedTraitNotification : public Notification {
public:
    UnitGainedTraitNotification(Unit& unit, const Trait& trait);
    explicit UnitGainedTraitNotification(World& world);

    std::string getName() const override;
    // The trait type's icon.
    std::string getIcon() const override;
    std::string getSummary() const override;
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    // Each asserts its member.
    Tile& getTile() const;
    const TraitType& getTraitType() const;
    const UnitType& getUnitType() const;

    // Data before "1.7.8" holds a unit reference between the tile and the unit type, read and
    // dropped.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    Tile* tile = nullptr;
    const TraitType* traitType = nullptr;
    const UnitType* unitType = nullptr;
};

} // namespace brennix::world
