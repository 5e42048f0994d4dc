#pragma once

namespace brennix::world {

class Building;
class City;
class Condition;
class Player;
class Tile;
class Unit;
class Weapon;
namespace action {
class Action;
}

// The subject a condition tree is asked about. Its kind picks the condition's match operation
// (double dispatch), so each condition answers each kind of subject by its own rule and refuses
// the kinds it does not know. The kinds hold pointers they do not own and are copied freely.
// Declared with the types beside the modifiers' parameters that hold them; the conditions'
// folder defines them.
class ConditionParameters {
public:
    ConditionParameters() = default;
    ConditionParameters(const ConditionParameters&) = default;
    ConditionParameters& operator=(const ConditionParameters&) = default;
    virtual ~ConditionParameters() = default;

    // The asking player is the one on whose behalf the question is asked; it may be null.
    virtual bool matches(const Condition& condition, const Player* askingPlayer) const;
};

class ActionConditionParameters : public ConditionParameters {
public:
    explicit ActionConditionParameters(const action::Action* action = nullptr) : action(action) {}
    bool matches(const Condition& condition, const Player* askingPlayer) const override;

    const action::Action* action;
};

class CityConditionParameters : public ConditionParameters {
public:
    explicit CityConditionParameters(const City* city = nullptr) : city(city) {}
    bool matches(const Condition& condition, const Player* askingPlayer) const override;

    const City* city;
};

class BuildingConditionParameters : public ConditionParameters {
public:
    explicit BuildingConditionParameters(const Building* building = nullptr) : building(building) {}
    bool matches(const Condition& condition, const Player* askingPlayer) const override;

    const Building* building;
};

// One side of a fight: the unit whose side is asked, the weapon it uses and its opponent (both
// may be null).
class EncounterConditionParameters : public ConditionParameters {
public:
    EncounterConditionParameters(const Unit* opponent, const Unit* unit, const Weapon* weapon)
        : opponent(opponent), unit(unit), weapon(weapon)
    {
    }
    bool matches(const Condition& condition, const Player* askingPlayer) const override;

    const Unit* opponent;
    const Unit* unit;
    const Weapon* weapon;
};

class PlayerConditionParameters : public ConditionParameters {
public:
    explicit PlayerConditionParameters(const Player* player = nullptr) : player(player) {}
    bool matches(const Condition& condition, const Player* askingPlayer) const override;

    const Player* player;
};

class TileConditionParameters : public ConditionParameters {
public:
    // The owner of the tile's outpost (or null) and the tile.
    explicit TileConditionParameters(const Tile& tile);
    TileConditionParameters(const Player* outpostPlayer, const Tile* tile) : outpostPlayer(outpostPlayer), tile(tile) {}
    bool matches(const Condition& condition, const Player* askingPlayer) const override;

    const Player* outpostPlayer;
    const Tile* tile;
};

class UnitConditionParameters : public ConditionParameters {
public:
    // The unit on the tile it stands on (null off the map). Whoever evaluates the unit as if it
    // stood elsewhere (path search) overwrites the tile afterwards.
    explicit UnitConditionParameters(const Unit& unit);
    UnitConditionParameters(const Tile* tile, const Unit* unit) : tile(tile), unit(unit) {}
    bool matches(const Condition& condition, const Player* askingPlayer) const override;

    // Asserts "tile".
    const Tile& getTile() const;

    const Tile* tile;
    const Unit* unit;
};

class WeaponConditionParameters : public ConditionParameters {
public:
    explicit WeaponConditionParameters(const Weapon* weapon = nullptr) : weapon(weapon) {}
    bool matches(const Condition& condition, const Player* askingPlayer) const override;

    const Weapon* weapon;
};

// Holds for every condition without asking it. One shared, immutable instance serves the whole
// run (parameters made for types, cities, features and traits point at it).
class UniversalConditionParameters : public ConditionParameters {
public:
    bool matches(const Condition& condition, const Player* askingPlayer) const override;

    static const UniversalConditionParameters& getInstance();
};

} // namespace brennix::world
