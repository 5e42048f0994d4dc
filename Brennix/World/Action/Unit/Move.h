#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// The order that carries a unit toward a target tile. Its begin plans the path, puts the unit at
// once on the furthest tile it reaches this turn (stopping in an enemy zone of control and
// bouncing back from blockers it could not see) and keeps the walked tiles for the scene; its end
// completes the order on the target, or leaves it queued for a later turn.
class Move : public UnitAction {
public:
    explicit Move(World& world);

    // The computer player's destinations: none without movement or for a damaged unit resting;
    // city sites for a founder; a resting place for a damaged unit; the home range of a wild
    // creature, or else the strategy's tiles of interest.
    void addOrders(ai::OrderAgent& agent) override;
    void begin() override;
    // Some step is possible this turn; asserts "targetTile".
    bool canBegin(const Tile* targetTile) const override;
    // The begin's search goes on from the check's: it asks the same for more turns.
    void keepCheckForBegin() const override;
    void registerWith(Actions& actions) override;
    void end() override;
    // Targets come from paths, not from a range.
    std::vector<Tile*> getTargetTiles() const override { return {}; }
    bool isAvailable() const override { return false; }
    bool followsPath() const override { return true; }
    bool isMovement() const override { return true; }
    bool isMovementOrder() const override { return true; }
    // Not the unit's own tile, a unit that can move, and a tile it may enter (unseen occupants do
    // not count); asserts "targetTile".
    bool isValid(const Tile* targetTile) const override;
    // What the destination is worth to the computer player: the attacks and captures from it, the
    // unseen country behind a sight-blocking feature, closeness to the focus, healing or founding
    // there; wire weed costs a unit on the ground. In the order agent's scoring, a destination that
    // cannot beat the one the unit is on its way to scores 0. Asserts "targetTile".
    double getScore(const Tile* targetTile) const override;

protected:
    // The tile of the last node reached this turn on a path to the target, or null.
    Tile* findFurthestTileThisTurn(const Tile& targetTile) const;

private:
    // The last offering's destination that the unit is already on its way to, or null: its claim
    // on it stands through the pass, so the order agent never passes over it for a claim.
    const Tile* offeredOwnDestination = nullptr;
};

} // namespace brennix::world::action
