#pragma once

#include "Brennix/World/Type/ConditionParameters.h"

#include <map>
#include <variant>

namespace brennix::world {

class Building;
class City;
class Effect;
class Feature;
class Player;
class Tile;
class Trait;
class Unit;
class Weapon;
namespace action {
class Action;
}

// The context in which modifiers apply: what their conditions are asked about, the rank
// fraction t of the source (-1 for none: attribute effects then use their plain terms) and the
// action, player, trait and unit the change comes from. Built on the stack by whoever applies
// modifiers and passed by const reference; it owns nothing and allocates nothing: its own
// condition parameters live inside the record.
//
// Declared with the types, whose attributes are read under it; the conditions' folder defines
// it, as its constructors read every kind of entity.
//
// Not copyable: conditionParameters may point into the record itself, and a byte-wise copy
// would keep pointing into its source.
class ModifierParameters {
public:
    using ExistingTraits = std::map<const Effect*, Trait*>;

    // The default parameters: universal conditions, no rank, no sources.
    ModifierParameters() = default;
    // An action's: asked about the action, its rank, the player of its actor when it has one.
    explicit ModifierParameters(const action::Action& action);
    // A building's: asked about the building, on behalf of its player (asserts "player").
    explicit ModifierParameters(const Building& building);
    // A city's: universal conditions, on behalf of its player.
    explicit ModifierParameters(const City& city);
    // One side of a fight: the unit, the weapon it uses and the opponent (both may be null). The
    // weapon's action is the source (else the unit's current order's), the unit's player the
    // source player.
    ModifierParameters(Unit& unit, const Weapon* weapon, const Unit* opponent);
    // A feature's: universal conditions, on behalf of its owner (may be null).
    explicit ModifierParameters(const Feature& feature);
    // On behalf of the player: player conditions about it.
    explicit ModifierParameters(Player& player);
    // On behalf of a player that may be absent (then the universal conditions).
    explicit ModifierParameters(Player* player);
    // A tile's: asked about the tile, without a source player.
    explicit ModifierParameters(const Tile& tile);
    // A trait's on its own: universal conditions, the trait's rank and sources.
    explicit ModifierParameters(const Trait& trait);
    // A trait's modifiers under outer parameters: the outer conditions, the trait's rank fraction
    // (the outer t for a trait without a rank maximum of its own) and the trait's sources.
    ModifierParameters(const Trait& trait, const ModifierParameters& outer);
    // A unit's: asked about the unit where it stands, on behalf of its player (asserts "player").
    explicit ModifierParameters(Unit& unit);
    // A weapon's: asked about the weapon, its action's rank, its unit's player.
    explicit ModifierParameters(const Weapon& weapon);
    ModifierParameters(const ModifierParameters&) = delete;
    ModifierParameters& operator=(const ModifierParameters&) = delete;

    Player* getSourcePlayer() const { return sourcePlayer; }

    // Evaluates the unit's own parameters as if it stood on the tile (path search); asserts
    // that the record was made from a unit.
    void setUnitTile(const Tile* tile);

    // One shared default record for types, lists and areas.
    static const ModifierParameters& getDefault();

    const ConditionParameters* conditionParameters = &UniversalConditionParameters::getInstance();
    // Traits that the trait-adding effects re-add instead of creating new ones; null unless set.
    const ExistingTraits* existingTraits = nullptr;
    double t = -1.0;
    const action::Action* sourceAction = nullptr;
    Player* sourcePlayer = nullptr;
    const Trait* trait = nullptr;
    Unit* sourceUnit = nullptr;

private:
    template <typename Kind, typename... Arguments>
    void useOwn(Arguments&&... arguments)
    {
        conditionParameters = &own.emplace<Kind>(std::forward<Arguments>(arguments)...);
    }

    std::variant<std::monostate, ActionConditionParameters, BuildingConditionParameters, CityConditionParameters,
                 EncounterConditionParameters, PlayerConditionParameters, TileConditionParameters,
                 UnitConditionParameters, WeaponConditionParameters>
        own;
};

} // namespace brennix::world
