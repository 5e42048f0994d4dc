#pragma once

#include "Ferun/Core/Serializable.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class Attribute;
class AttributeEffect;
class ModifierParameters;
class Upgrade;
class World;

// The effects of one modifier, sorted by kind as they are read, each kind in document order.
// Every element and attribute of the list element is an effect: a plain list takes no
// attribute of its own.
class Effects : public ferun::core::Serializable {
public:
    explicit Effects(World& world);
    Effects(const Effects&) = delete;
    Effects& operator=(const Effects&) = delete;
    ~Effects() override;

    void deserializeNode(const Node& node) override;

    // Folds every attribute effect into the accumulator (only those of its kind act).
    virtual void modify(Attribute& attribute, const ModifierParameters& parameters) const;

    // Whether some attribute effect is of the accumulator's kind; the modifier fold asks this
    // before it tests upgrades and conditions.
    bool hasAttributeEffect(const Attribute& attribute) const;
    // Whether some attribute effect changes a resource figure.
    bool affectsResources() const;

    // The effects' lines, each followed by the upgrade's mark-up when one is required.
    std::string getDescription(const ModifierParameters& parameters, const Upgrade* upgrade) const;
    std::string getAttributeDescription(const ModifierParameters& parameters, const Upgrade* upgrade) const;
    std::string getEffectDescription(const ModifierParameters& parameters, const Upgrade* upgrade) const;

    const std::vector<std::unique_ptr<AttributeEffect>>& getAttributeEffects() const { return attributeEffects; }
    World& getWorld() const { return world; }

protected:
    std::vector<std::unique_ptr<AttributeEffect>> attributeEffects;

private:
    World& world;
};

// Applies, for each of its draws, one effect picked at random among those that fit. Draws come
// from the calling thread's engine, candidates in list order, so a seeded engine repeats them.
class RandomEffects : public Effects {
public:
    explicit RandomEffects(World& world) : Effects(world) {}

    // "count" is the number of draws (a whole number; a minus sign is refused rather than
    // wrapped into four billion draws); anything else is an effect.
    void deserializeNode(const Node& node) override;
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;

    std::uint32_t getCount() const { return count; }

private:
    std::uint32_t count = 1;
};

} // namespace brennix::world
