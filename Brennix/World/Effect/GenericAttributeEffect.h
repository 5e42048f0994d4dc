#pragma once

#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"

#include <string>

namespace brennix::world {

// The attribute effect of kind A, read from the element named after the kind in lower camel case
// ("hitpointsMax" for HitpointsMax). It overrides its own face only, so an accumulator of kind A
// folds it in with one indirect call and every other accumulator passes it by; the fold itself is
// AttributeEffect's one body for all kinds. The kind's three answers are constants of the type.
// Kinds that no effect may change (BuildScore, FightScore, RequiredMovement) have no member.
template <typename A>
class GenericAttributeEffect final : public AttributeEffect {
    static_assert((A::flags & attribute::flag::effectKey) != 0, "No effect may change this attribute kind.");

public:
    explicit GenericAttributeEffect(World& world) : AttributeEffect(world, A::kind) {}

    using AttributeEffect::matches;
    using AttributeEffect::modify;
    void modify(GenericAttribute<A>& attribute, const ModifierParameters& parameters) const override
    {
        // As the common face: the name alone would pick this face's own default.
        AttributeEffect::modify(static_cast<Attribute&>(attribute), parameters);
    }
    bool matches(const GenericAttribute<A>&) const override { return true; }

    bool affectsResources() const override { return (A::flags & attribute::flag::affectsResources) != 0; }
    bool isInverted() const override { return (A::flags & attribute::flag::inverted) != 0; }
    bool isPercentage() const override { return (A::flags & attribute::flag::percentage) != 0; }

    // The element name that makes this member: the kind's name with its first letter in lower
    // case, the rest unchanged.
    static std::string getKey()
    {
        std::string key = attribute::getName(A::kind);
        key[0] = static_cast<char>(key[0] - 'A' + 'a');
        return key;
    }
};

} // namespace brennix::world
