#pragma once

#include "Brennix/World/Notification/Notification.h"

#include <cstdint>

namespace brennix::world {

class Tile;
class Unit;
class UnitType;

namespace action {
class Action;
}

// A unit used an ability on another unit: for the target's owner, both units (by id), the
// user's player and type, the ability's registered action type, the target's type and tile.
class UnitUsedActionOnNotification : public Notification {
public:
    UnitUsedActionOnNotification(Unit& actor, const action::Action& ability, Unit& target);
    explicit UnitUsedActionOnNotification(World& world);

    std::string getName() const override;
    // The ability's icon.
    std::string getIcon() const override;
    std::string getSummary() const override;
    bool isRecent() const override
    {
        return Notification::isRecent() && (isControlled(attackerPlayer) || isControlled(findPlayer()));
    }

    std::int32_t getAttackerUnitID() const { return attackerUnitID; }
    std::int32_t getDefenderUnitID() const { return defenderUnitID; }
    // Each asserts its member.
    const action::Action& getAttackerActionType() const;
    Player& getAttackerPlayer() const;
    const UnitType& getAttackerType() const;
    const UnitType& getDefenderType() const;
    Tile& getTile() const;

    // The action type goes by its registered name and comes back through the registry's
    // fallback.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::int32_t attackerUnitID = -1;
    const action::Action* attackerActionType = nullptr;
    Player* attackerPlayer = nullptr;
    const UnitType* attackerType = nullptr;
    std::int32_t defenderUnitID = -1;
    const UnitType* defenderType = nullptr;
    Tile* tile = nullptr;
};

} // namespace brennix::world
