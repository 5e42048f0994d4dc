#include "Brennix/World/EffectFactory.h"

#include "Brennix/World/GenericAttributeEffect.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <type_traits>

namespace brennix::world {

template <typename T>
void EffectFactory::add(const std::string& key)
{
    if constexpr (std::is_base_of_v<AttributeEffect, T>) {
        attributeEffects.add<T>(key);
    } else {
        static_assert(sizeof(T) == 0, "An effect class registers in the registry of its kind.");
    }
}

namespace {

// The member of kind A under its key, for each kind that effects may change.
template <typename A>
void addAttributeEffect(EffectFactory& factory)
{
    if constexpr ((A::flags & attribute::flag::effectKey) != 0) {
        factory.add<GenericAttributeEffect<A>>(GenericAttributeEffect<A>::getKey());
    }
}

} // namespace

EffectFactory::EffectFactory(World& world) : world(world)
{
#define BRENNIX_ATTRIBUTE_KIND(name, kindFlags) addAttributeEffect<attribute::name>(*this);
    BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND
}

EffectFactory::~EffectFactory() = default;

void EffectFactory::create(const Node& node, AttributeEffects& list) const
{
    if (std::unique_ptr<AttributeEffect> effect = attributeEffects.create(node.first, world)) {
        effect->deserialize(node);
        list.push_back(std::move(effect));
        return;
    }
    FERUN_THROW("Invalid effect: \"" + node.first + "\".");
}

bool EffectFactory::contains(const std::string& key) const { return attributeEffects.contains(key); }

} // namespace brennix::world
