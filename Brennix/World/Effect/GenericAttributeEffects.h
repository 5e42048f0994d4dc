#pragma once

#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Brennix/World/Effect/GenericAttributeEffect.h"
#include "Ferun/Core/Factory.h"

#include <cstddef>

namespace brennix::world {

class AttributeEffect;
class World;

// The attribute effects of every kind that effects may change, one GenericAttributeEffect per
// kind under its key. Each class brings its own table of faces, and all of them together take
// longer to compile than any other source of the world: they are made in parts of the kind list,
// each part in a source of its own (GenericAttributeEffects0.cpp and on), and the effect factory
// registers the parts in order, so the keys are registered in the kinds' order.
namespace generic_attribute_effects {

using Registry = ferun::core::Factory<AttributeEffect, World&>;

inline constexpr std::size_t partCount = 4;

// The part a kind's member is made in.
constexpr std::size_t partOf(AttributeKind kind)
{
    return static_cast<std::size_t>(kind) * partCount / attributeKindCount;
}

template <typename A, std::size_t part>
void addIfInPart(Registry& registry)
{
    if constexpr ((A::flags & attribute::flag::effectKey) != 0 && partOf(A::kind) == part) {
        registry.template add<GenericAttributeEffect<A>>(GenericAttributeEffect<A>::getKey());
    }
}

// Registers the members of the kinds of the part, in the kinds' order.
template <std::size_t part>
void add(Registry& registry)
{
    static_assert(part < partCount);
#define BRENNIX_ATTRIBUTE_KIND(name, kindFlags) addIfInPart<attribute::name, part>(registry);
    BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND
}

extern template void add<0>(Registry& registry);
extern template void add<1>(Registry& registry);
extern template void add<2>(Registry& registry);
extern template void add<3>(Registry& registry);

} // namespace generic_attribute_effects

} // namespace brennix::world
