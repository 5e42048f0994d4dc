#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// Resting to recover hitpoints. The turn gives the hitpoints back and ends the rest at full
// health; the action itself tells the computer players where and how urgently to rest.
class Heal : public UnitAction {
public:
    explicit Heal(World& world);

    bool isHidden() const override { return true; }

    void registerWith(Actions& actions) override;
    // Whenever the unit is damaged: charges, costs and conditions do not matter for resting.
    bool isUsable() const override;
    // A damaged unit rests where it stands, or, when it can move, anywhere.
    bool isValid(const Tile* target) const override;
    // The tile's healing value times the hitpoints missing, less a quarter per started turn of
    // walking there; 0 from 90 % health, under threat, or where the strategy rules resting out.
    double getScore(const Tile* target) const override;
    // Whether the score may be above 0 anywhere: the unit is below 90 % of its health.
    bool mayScore() const;
};

} // namespace brennix::world::action
