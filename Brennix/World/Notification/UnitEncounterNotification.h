#pragma once

#include "Brennix/World/Notification/Notification.h"

#include <cstdint>

namespace brennix::world {

class Tile;
class Unit;
class UnitType;

// One unit fought another: for the defender's owner, both sides' units (by id), players, types
// and hitpoints before and after, and the defender's tile. The kinds say whether it survived.
class UnitEncounterNotification : public Notification {
public:
    UnitEncounterNotification(Unit& attacker, double attackerHitpointsBefore, Unit& defender,
                              double defenderHitpointsBefore);
    explicit UnitEncounterNotification(World& world);

    // Each side's icon, type and change of hitpoints.
    std::string getSummary() const override;
    bool isAlert() const override { return isControlled(defenderPlayer); }
    bool isRecent() const override
    {
        return Notification::isRecent() && (isControlled(attackerPlayer) || isControlled(defenderPlayer));
    }

    std::int32_t getAttackerUnitID() const { return attackerUnitID; }
    double getAttackerHitpoints() const { return attackerHitpoints; }
    double getAttackerHitpointsBefore() const { return attackerHitpointsBefore; }
    std::int32_t getDefenderUnitID() const { return defenderUnitID; }
    double getDefenderHitpoints() const { return defenderHitpoints; }
    double getDefenderHitpointsBefore() const { return defenderHitpointsBefore; }
    // Each asserts its member.
    Player& getAttackerPlayer() const;
    const UnitType& getAttackerType() const;
    Player& getDefenderPlayer() const;
    const UnitType& getDefenderType() const;
    Tile& getTile() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::int32_t attackerUnitID = -1;
    double attackerHitpoints = 0.0;
    double attackerHitpointsBefore = 0.0;
    Player* attackerPlayer = nullptr;
    const UnitType* attackerType = nullptr;
    std::int32_t defenderUnitID = -1;
    double defenderHitpoints = 0.0;
    double defenderHitpointsBefore = 0.0;
    Player* defenderPlayer = nullptr;
    const UnitType* defenderType = nullptr;
    Tile* tile = nullptr;
};

} // namespace brennix::world
