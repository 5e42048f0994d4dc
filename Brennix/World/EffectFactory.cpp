#include "Brennix/World/EffectFactory.h"

#include "Brennix/World/AttributeEffect.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

namespace {

// The creator of the attribute effect of one kind: every kind shares the effect's one class.
class AttributeEffectCreator : public ferun::core::BasicCreator<AttributeEffect, World&> {
public:
    explicit AttributeEffectCreator(AttributeKind kind) : kind(kind) {}
    std::unique_ptr<AttributeEffect> create(World& world) const override
    {
        return std::make_unique<AttributeEffect>(world, kind);
    }

private:
    AttributeKind kind;
};

} // namespace

EffectFactory::EffectFactory(World& world) : world(world)
{
    for (std::size_t index = 0; index < attributeKindCount; ++index) {
        const auto kind = static_cast<AttributeKind>(index);
        if (!attribute::hasFlag(kind, attribute::flag::effectKey)) {
            continue;
        }
        std::string key = attribute::getName(kind);
        key[0] = static_cast<char>(key[0] - 'A' + 'a');
        attributeEffects.add(key, std::make_unique<AttributeEffectCreator>(kind));
    }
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
