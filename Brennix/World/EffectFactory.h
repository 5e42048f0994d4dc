#pragma once

#include "Ferun/Core/Factory.h"
#include "Ferun/Core/Serializable.h"

#include <memory>
#include <vector>

namespace brennix::world {

class AttributeEffect;
class World;

// Turns one element of an effect list into an effect: the element's name is the key, the
// effect reads the element and joins the caller's list of its kind. One per world, filled by
// its constructor and only read afterwards, so definitions loading on several threads share
// it without a lock.
//
// Every effect class registers once, in the constructor, through add: the 166 attribute keys
// (one per kind of the kind list that effects may change, in lower camel case) are here; the
// keys of the player, tile, trait and unit effects join with those entities.
class EffectFactory {
public:
    using Node = ferun::core::Serializable::Node;
    using AttributeEffects = std::vector<std::unique_ptr<AttributeEffect>>;

    explicit EffectFactory(World& world);
    EffectFactory(const EffectFactory&) = delete;
    EffectFactory& operator=(const EffectFactory&) = delete;
    ~EffectFactory();

    // Appends the effect the element names to the list of its kind, or throws
    // "Invalid effect: \"<name>\"." and leaves every list as it was.
    void create(const Node& node, AttributeEffects& attributeEffects) const;

    bool contains(const std::string& key) const;

    // Registers the effect class T under the key in the registry of T's kind of effect; a key
    // registered already keeps its first class. Used by the constructor, where every effect
    // class of the game is registered.
    template <typename T>
    void add(const std::string& key);

private:
    World& world;
    ferun::core::Factory<AttributeEffect, World&> attributeEffects;
};

} // namespace brennix::world
