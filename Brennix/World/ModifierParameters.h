#pragma once

#include "Brennix/World/ConditionParameters.h"

namespace brennix::world {

class Feature;
class Player;
class Tile;
class Trait;
class Unit;
namespace action {
class Action;
}

// The context in which modifiers apply: what their conditions are asked about, the rank
// fraction t of the source (-1 for none: attribute effects then use their plain terms) and the
// action, player, trait and unit the change comes from. Built on the stack by whoever applies
// modifiers and passed by const reference; it owns nothing and allocates nothing.
//
// Not copyable: conditionParameters may point into the record itself.
class ModifierParameters {
public:
    // The default parameters: universal conditions, no rank, no sources.
    ModifierParameters() = default;
    // On behalf of the player: player conditions about it, the player as source.
    explicit ModifierParameters(Player& player);
    // On behalf of a player that may be absent.
    explicit ModifierParameters(Player* player);
    // The tile's outpost owner asks, about the tile.
    explicit ModifierParameters(const Tile& tile);
    // The feature's player is the source; the shared default conditions.
    explicit ModifierParameters(const Feature& feature);
    // The unit's player is the source and the unit the source unit.
    explicit ModifierParameters(Unit& unit);
    // A trait's modifiers under outer parameters: the outer conditions and sources, the trait's
    // rank fraction when it has one, the trait as the source.
    ModifierParameters(const Trait& trait, const ModifierParameters& outer);
    ModifierParameters(const ModifierParameters&) = delete;
    ModifierParameters& operator=(const ModifierParameters&) = delete;

    Player* getSourcePlayer() const { return sourcePlayer; }

    // One shared default record for types, lists and areas.
    static const ModifierParameters& getDefault();

    const ConditionParameters* conditionParameters = &UniversalConditionParameters::getInstance();
    double t = -1.0;
    const action::Action* sourceAction = nullptr;
    Player* sourcePlayer = nullptr;
    const Trait* trait = nullptr;
    Unit* sourceUnit = nullptr;
    // The tile the question is about (a tile's own pass, a unit's movement cost), or null.
    const Tile* tile = nullptr;

private:
    PlayerConditionParameters ownPlayerParameters;
};

} // namespace brennix::world
