#pragma once

#include "Ferun/Core/Factory.h"
#include "Ferun/Core/Serializable.h"

#include <memory>
#include <vector>

namespace brennix::world {

class AttributeEffect;
class PlayerEffect;
class TileEffect;
class TraitEffect;
class UnitEffect;
class World;

// Turns one element of an effect list into an effect: the element's name is the key, the
// effect reads the element and joins the caller's list of its kind. One per world, filled by
// its constructor and only read afterwards, so definitions loading on several threads share
// it without a lock.
//
// Every effect class registers once, in the constructor: the 166 attribute keys (one per kind of
// the kind list that effects may change, in lower camel case, made in the parts of
// GenericAttributeEffects.h) and, through add, the 17 keys of the player, tile, trait and unit
// effects (the class name without "Effect", in lower camel case). All keys are distinct across
// the five registries.
class EffectFactory {
public:
    using Node = ferun::core::Serializable::Node;
    using AttributeEffects = std::vector<std::unique_ptr<AttributeEffect>>;
    using PlayerEffects = std::vector<std::unique_ptr<PlayerEffect>>;
    using TileEffects = std::vector<std::unique_ptr<TileEffect>>;
    using TraitEffects = std::vector<std::unique_ptr<TraitEffect>>;
    using UnitEffects = std::vector<std::unique_ptr<UnitEffect>>;

    explicit EffectFactory(World& world);
    EffectFactory(const EffectFactory&) = delete;
    EffectFactory& operator=(const EffectFactory&) = delete;
    ~EffectFactory();

    // Appends the effect the element names to the list of its kind, or throws
    // "Invalid effect: \"<name>\"." and leaves every list as it was.
    // The registries are asked in the order attribute, player, tile, trait, unit.
    void create(const Node& node, AttributeEffects& attributeEffects, PlayerEffects& playerEffects,
                TileEffects& tileEffects, TraitEffects& traitEffects, UnitEffects& unitEffects) const;

    bool contains(const std::string& key) const;

    // Registers the effect class T under the key in the registry of T's kind of effect; a key
    // registered already keeps its first class. Used by the constructor, where every effect
    // class of the game is registered.
    template <typename T>
    void add(const std::string& key);

private:
    World& world;
    // Declared in the order they are asked, so they are destroyed in reverse.
    ferun::core::Factory<AttributeEffect, World&> attributeEffects;
    ferun::core::Factory<PlayerEffect, World&> playerEffects;
    ferun::core::Factory<TileEffect, World&> tileEffects;
    ferun::core::Factory<TraitEffect, World&> traitEffects;
    ferun::core::Factory<UnitEffect, World&> unitEffects;
};

} // namespace brennix::world
