#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// The ordinary attack of a unit with all its enabled weapons on an enemy in range; also its
// reaction when an enemy moves near it on overwatch.
class Attack : public UnitAction {
public:
    explicit Attack(World& world);

    // A combat against the attackable unit on the order's target; then the unit pays.
    void begin() override;
    void registerWith(Actions& actions) override;
    // The combat's end: a dead attacker disappears, a living one ends its order.
    void end() override;
    double getScore(const Tile* targetTile) const override;
    // The tiles within the unit's weapon ranges.
    std::vector<Tile*> getTargetTiles() const override;
    bool hasValidTarget() const override;
    bool isAttack() const override { return true; }
    bool isWeaponAttack() const override { return true; }
    // Only the budgets: the attack has no button of its own.
    bool isAvailable() const override;
    bool isValid(const Tile* targetTile) const override;
    bool isValidForOverwatch(const Tile* targetTile) const override;
    bool movesToTarget() const override { return true; }

    // The computer players' value of attacking the target tile from a tile: the target's worth
    // by the share of its hitpoints the unit would take and the damage it already has; 0 without
    // an attackable unit there.
    double getTargetScore(const Tile& fromTile, const Tile& targetTile) const;
    // The same for a target and the damage expected on it, whatever the weapons: the target's
    // worth to the unit's player (the strategy's weight for its owner, 0 on a tile the strategy
    // rules out) by the share of its hitpoints the damage would take and the damage it already
    // has, a tenth for an enslaved target, and scaled by the unit's own health unless the unit is
    // wild.
    static double rateTarget(const Unit& unit, const Unit& target, const Tile& targetTile, double expectedDamage);
    // The same with the unit's and the target's most hitpoints given (the computer players' memo
    // asks them once for all the tiles it rates a target from).
    static double rateTarget(const Unit& unit, double unitHitpointsMax, const Unit& target, double targetHitpointsMax,
                             const Tile& targetTile, double expectedDamage);
};

} // namespace brennix::world::action
