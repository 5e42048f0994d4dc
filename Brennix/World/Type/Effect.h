#pragma once

#include "Ferun/Core/Serializable.h"

#include <memory>

namespace brennix::world {

class Attribute;
class ModifierParameters;
class Player;
class Tile;
class Traitable;
class Unit;
class Weapon;
class World;

// One thing a modifier does, read from one element of its effect list. Five kinds derive from
// it: attribute effects fold numbers into attribute evaluations (through their faces, never
// through affect), player, tile and unit effects act on their target, and trait effects add or
// remove traits of a trait holder. Every operation a class does not provide does nothing.
// Effects are read once and then only applied; they are never saved or sent: every machine
// reads them from the same definitions. The base stands with the types, whose effect lists and
// attributes use it; its source and the kinds stay with the effects.
class Effect : public ferun::core::Serializable {
public:
    explicit Effect(World& world) : world(world) {}
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;
    ~Effect() override = default;

    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;

    virtual void affect(Unit& unit, const ModifierParameters& parameters) const;
    virtual void affect(Traitable& holder, const ModifierParameters& parameters) const;
    virtual void affect(Tile& tile, const ModifierParameters& parameters) const;
    virtual void affect(Player& player, const ModifierParameters& parameters) const;
    // Folds the effect into an accumulator; only attribute effects have numbers to fold.
    virtual void modify(Attribute& attribute, const ModifierParameters& parameters) const;
    // The weapon the effect strikes with under the parameters; null for all but weapon damage.
    virtual std::unique_ptr<Weapon> createWeapon(const ModifierParameters& parameters) const;

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace brennix::world
