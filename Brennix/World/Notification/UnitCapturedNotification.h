#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

class Tile;
class Unit;
class UnitType;

// A unit was captured: for its former owner, with the capturer's player and type.
class UnitCapturedNotification : public Notification {
public:
    UnitCapturedNotification(Unit& attacker, Unit& captured);
    explicit UnitCapturedNotification(World& world);

    std::string getName() const override;
    std::string getSummary() const override;
    bool isRecent() const override
    {
        return Notification::isRecent() && (isControlled(attackerPlayer) || isControlled(findPlayer()));
    }

    // Each asserts its member.
    Player& getAttackerPlayer() const;
    const UnitType& getAttackerType() const;
    const UnitType& getDefenderType() const;
    Tile& getTile() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    Player* attackerPlayer = nullptr;
    const UnitType* attackerType = nullptr;
    const UnitType* defenderType = nullptr;
    Tile* tile = nullptr;
};

} // namespace brennix::world
