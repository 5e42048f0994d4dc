#pragma once

#include "Brennix/World/Type/Unit/Damage.h"

#include <utility>
#include <vector>

namespace brennix::world {

class Tile;
class Unit;
class Weapon;

// One fight: an attacking unit (or none) fires weapons from a tile at a target tile; the
// weapons' damage records are applied to the units they hit, the attacker's player collects the
// rewards of damage and kills, and the aftermath follows (facing, morale, deaths, orders). In
// preview mode, inside a temporary scope on unregistered copies, only the copies change and get
// their hitpoints back afterwards; the predicted hitpoints stay in the object.
//
// A short-lived value: construct it for the target tile, fill the fields, execute once, read.
// Deterministic: no random number is drawn, and the units involved are handled in the order they
// joined the fight (attacker, defender, then each unit hit in the order of the records).
class Combat {
public:
    // The unit and its hitpoints, in the order the units joined the fight.
    using HitpointsList = std::vector<std::pair<Unit*, double>>;

    explicit Combat(Tile& targetTile);

    void execute();
    // Applies each record, then (outside a preview) the weapon's on-hit step.
    void resolve(const std::vector<Damage>& records, HitpointsList& before);
    // Applies one record and its rewards. Asserts "damage.unit".
    void resolveHitpointsChange(const Damage& damage, HitpointsList& before);

    // The hitpoints the unit had before the fight, or would have after it in a preview; negative
    // when the unit took no part.
    double getHitpointsBefore(const Unit& unit) const;
    double getPreviewHitpoints(const Unit& unit) const;

    Tile* sourceTile = nullptr;
    Unit* attacker = nullptr;
    std::vector<Weapon*> weapons;
    bool fromTrait = false;
    std::vector<Damage> damages;
    Unit* defender = nullptr;
    HitpointsList previewHitpoints;
    HitpointsList hitpointsBefore;
    bool preview = false;
    Tile* targetTile = nullptr;

private:
    // A real fight changes every unit it reaches; a preview only the unregistered copies.
    bool mayChange(const Unit& unit) const;
    // The attacker's current action holds the target tile.
    void holdTargetTile() const;
};

} // namespace brennix::world
