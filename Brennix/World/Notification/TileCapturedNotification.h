#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

class Tile;
class Unit;
class UnitType;

// A unit took an outpost: for the capturer's owner, naming the tile, the capturer's type and
// the owner before (null for an unowned outpost). An alert for the player who lost it.
class TileCapturedNotification : public Notification {
public:
    TileCapturedNotification(Tile& tile, Unit& capturer, Player* formerPlayer);
    explicit TileCapturedNotification(World& world);

    std::string getName() const override;
    // The capturer's icon and type, and the resource feature on the tile (empty when the tile
    // holds none any more).
    std::string getSummary() const override;
    // The controlled player lost the outpost.
    bool isAlert() const override;
    bool isRecent() const override { return Notification::isRecent() && isAlert(); }

    Player* getFormerPlayer() const { return formerPlayer; }
    // Each asserts its member ("tile", "unitType").
    Tile& getTile() const;
    const UnitType& getUnitType() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    Player* formerPlayer = nullptr;
    Tile* tile = nullptr;
    const UnitType* unitType = nullptr;
};

} // namespace brennix::world
