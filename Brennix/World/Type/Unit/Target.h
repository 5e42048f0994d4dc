#pragma once

#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace brennix::world {

class Areas;
class Conditions;
class ModifierParameters;
class Tile;
class Unit;
class World;

// Which tiles an actor may aim at and what happens around the chosen one: a distance range
// from the actor's tile, the tests of line of sight, melee reach and visibility, the conditions
// the unit or tile there must meet, and the areas applied around it. A weapon type has one;
// actions have lists of them. The tests themselves run in the weapons and actions.
// Declared with the weapon types, which hold one; the units' folder defines it (Unit/Target.cpp).
class Target {
public:
    using Node = ferun::core::Serializable::Node;

    // No upper bound on the range (written -1 in the data).
    static constexpr std::uint32_t unbounded = std::numeric_limits<std::uint32_t>::max();

    explicit Target(World& world, std::uint32_t rangeMax = 1);
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    virtual ~Target();

    // Attributes over the current values (one that is absent or does not read keeps its value);
    // children "areas" and "conditions", anything else fails with "Invalid element \"<name>\".".
    void load(const Node& node);

    // "GUI/RangeTilesMax" or "GUI/RangeTilesMinMax" with the bounds; empty for an open range
    // from 0.
    virtual std::string getRangeText() const;
    // The tile the target designates for the unit: the target of its current order when that
    // has one, else the unit's own tile.
    virtual Tile* getTile(const Unit& unit) const;
    // The range text, then the areas' texts.
    std::string getDescription(const ModifierParameters& parameters) const;

    const Areas* getAreas() const { return areas.get(); }
    const Conditions* getConditions() const { return conditions.get(); }
    bool isLineOfSight() const { return lineOfSight; }
    bool isMelee() const { return melee; }
    std::uint32_t getRangeMax() const { return rangeMax; }
    std::uint32_t getRangeMin() const { return rangeMin; }
    bool isSighted() const { return sighted; }

protected:
    std::unique_ptr<Areas> areas;
    std::unique_ptr<Conditions> conditions;
    bool lineOfSight = false;
    bool melee = false;
    std::uint32_t rangeMax;
    std::uint32_t rangeMin = 0;
    bool sighted = true;
    World& world;
};

// A target that is always the actor's own tile.
class SelfTarget : public Target {
public:
    explicit SelfTarget(World& world) : Target(world, 0) {}

    // "GUI/RangeSelf".
    std::string getRangeText() const override;
    // Always the unit's own tile.
    Tile* getTile(const Unit& unit) const override;
};

} // namespace brennix::world
