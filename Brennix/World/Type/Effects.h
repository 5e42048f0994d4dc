#pragma once

#include "Ferun/Core/Serializable.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brennix::world {

class Attribute;
class AttributeEffect;
class ModifierParameters;
class Player;
class PlayerEffect;
class Tile;
class TileEffect;
class Traitable;
class TraitEffect;
class TraitType;
class Unit;
class UnitEffect;
class Upgrade;
class Weapon;
class World;

// The effects of one modifier, sorted by kind as they are read, each kind in document order.
// Every element and attribute of the list element is an effect: a plain list takes no
// attribute of its own. Applied to a target, each effect of a kind that fits acts on it.
class Effects : public ferun::core::Serializable {
public:
    explicit Effects(World& world);
    Effects(const Effects&) = delete;
    Effects& operator=(const Effects&) = delete;
    ~Effects() override;

    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
    void deserializeNode(const Node& node) override;
    void serialize(ferun::core::Packet& packet) const override;

    // Unit effects, then each trait effect for the unit and for the unit as trait holder.
    virtual void affect(Unit& unit, const ModifierParameters& parameters) const;
    // Trait effects only: a city is reached this way.
    virtual void affect(Traitable& holder, const ModifierParameters& parameters) const;
    // Tile effects, then each trait effect for the tile and for the tile as trait holder.
    virtual void affect(Tile& tile, const ModifierParameters& parameters) const;
    // Player effects, then each trait effect for the player and for the player as trait holder.
    virtual void affect(Player& player, const ModifierParameters& parameters) const;
    // Folds every attribute effect into the accumulator (only those of its kind act).
    virtual void modify(Attribute& attribute, const ModifierParameters& parameters) const;

    // Whether some attribute effect is of the accumulator's kind; the modifier fold asks this
    // before it tests upgrades and conditions.
    bool hasAttributeEffect(const Attribute& attribute) const;
    // By kind: some attribute effect is of that kind.
    const std::bitset<256>& getAttributeKinds() const { return attributeKinds; }
    // Whether some attribute effect changes a resource figure.
    bool affectsResources() const;
    // The trait types the effects add (true) or remove (false) traits of, in list order; an
    // effect that names no one type (a random boon) is left out.
    std::vector<std::pair<const TraitType*, bool>> getTraitChanges() const;

    // The effects' lines, each followed by the upgrade's mark-up when one is required.
    std::string getDescription(const ModifierParameters& parameters, const Upgrade* upgrade) const;
    std::string getAttributeDescription(const ModifierParameters& parameters, const Upgrade* upgrade) const;
    std::string getEffectDescription(const ModifierParameters& parameters, const Upgrade* upgrade) const;

    // Appends the weapons the unit effects strike with under the parameters.
    void createWeapons(std::vector<std::unique_ptr<Weapon>>& weapons, const ModifierParameters& parameters) const;

    const std::vector<std::unique_ptr<AttributeEffect>>& getAttributeEffects() const { return attributeEffects; }
    const std::vector<std::unique_ptr<PlayerEffect>>& getPlayerEffects() const { return playerEffects; }
    const std::vector<std::unique_ptr<TileEffect>>& getTileEffects() const { return tileEffects; }
    const std::vector<std::unique_ptr<TraitEffect>>& getTraitEffects() const { return traitEffects; }
    const std::vector<std::unique_ptr<UnitEffect>>& getUnitEffects() const { return unitEffects; }
    World& getWorld() const { return world; }

protected:
    // Declared in this order so that they are destroyed unit, trait, tile, player, attribute.
    std::vector<std::unique_ptr<AttributeEffect>> attributeEffects;
    std::vector<std::unique_ptr<PlayerEffect>> playerEffects;
    std::vector<std::unique_ptr<TileEffect>> tileEffects;
    std::vector<std::unique_ptr<TraitEffect>> traitEffects;
    std::vector<std::unique_ptr<UnitEffect>> unitEffects;
    // By kind: some attribute effect is of that kind. The modifier fold asks it of every
    // modifier it passes, so it is one bit test instead of a walk of the effects.
    std::bitset<256> attributeKinds;

private:
    World& world;
};

// Applies, for each of its draws, one effect picked at random among those that fit. Draws come
// from the calling thread's engine, candidates in list order (the kind of the target first,
// then the trait effects), so a seeded engine repeats them. A target without candidates draws
// nothing.
class RandomEffects : public Effects {
public:
    explicit RandomEffects(World& world) : Effects(world) {}

    // "count" is the number of draws (a whole number; a minus sign is refused rather than
    // wrapped into four billion draws); anything else is an effect.
    void deserializeNode(const Node& node) override;
    // A drawn trait effect acts on the target itself only, not again as trait holder.
    void affect(Unit& unit, const ModifierParameters& parameters) const override;
    void affect(Traitable& holder, const ModifierParameters& parameters) const override;
    void affect(Tile& tile, const ModifierParameters& parameters) const override;
    void affect(Player& player, const ModifierParameters& parameters) const override;
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;

    std::uint32_t getCount() const { return count; }

private:
    std::uint32_t count = 1;
};

} // namespace brennix::world
