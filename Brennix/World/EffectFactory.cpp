#include "Brennix/World/EffectFactory.h"

#include "Brennix/World/AttributeEffect.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

namespace {

template <typename A>
class AttributeEffectCreator : public ferun::core::BasicCreator<AttributeEffect, World&> {
public:
    std::unique_ptr<AttributeEffect> create(World& world) const override
    {
        return std::make_unique<GenericAttributeEffect<A>>(world);
    }
};

// "HitpointsMax" -> "hitpointsMax".
std::string toKey(const char* name)
{
    std::string key = name;
    key[0] = static_cast<char>(key[0] - 'A' + 'a');
    return key;
}

} // namespace

EffectFactory::EffectFactory(World& world) : world(world)
{
    // Every kind of the kind list that effects may change, under its lower-camel name.
#define BRENNIX_ATTRIBUTE_KIND(name, kindFlags) \
    if constexpr ((attribute::name::flags & attribute::flag::effectKey) != 0) { \
        attributeEffects.add(toKey(#name), std::make_unique<AttributeEffectCreator<attribute::name>>()); \
    }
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
