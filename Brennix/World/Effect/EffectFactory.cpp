#include "Brennix/World/Effect/EffectFactory.h"

#include "Brennix/World/Effect/AddBuildingEffect.h"
#include "Brennix/World/Effect/AddFeatureEffect.h"
#include "Brennix/World/Effect/AddRandomBoonOfEclipseEffect.h"
#include "Brennix/World/Effect/AddTraitEffect.h"
#include "Brennix/World/Effect/AddUnitEffect.h"
#include "Brennix/World/Effect/ChangePlayerEffect.h"
#include "Brennix/World/Effect/ConsumeResourcesEffect.h"
#include "Brennix/World/Effect/FoundCityEffect.h"
#include "Brennix/World/Effect/GenericAttributeEffects.h"
#include "Brennix/World/Effect/LoseEffect.h"
#include "Brennix/World/Effect/ProcessUseEffect.h"
#include "Brennix/World/Effect/RefreshMoraleTraitsEffect.h"
#include "Brennix/World/Effect/RemoveFeatureEffect.h"
#include "Brennix/World/Effect/RemoveTraitEffect.h"
#include "Brennix/World/Effect/RemoveUnitEffect.h"
#include "Brennix/World/Effect/RevealEffect.h"
#include "Brennix/World/Effect/WeaponDamageEffect.h"
#include "Brennix/World/Effect/WinEffect.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <type_traits>

namespace brennix::world {

template <typename T>
void EffectFactory::add(const std::string& key)
{
    if constexpr (std::is_base_of_v<AttributeEffect, T>) {
        attributeEffects.add<T>(key);
    } else if constexpr (std::is_base_of_v<PlayerEffect, T>) {
        playerEffects.add<T>(key);
    } else if constexpr (std::is_base_of_v<TileEffect, T>) {
        tileEffects.add<T>(key);
    } else if constexpr (std::is_base_of_v<TraitEffect, T>) {
        traitEffects.add<T>(key);
    } else if constexpr (std::is_base_of_v<UnitEffect, T>) {
        unitEffects.add<T>(key);
    } else {
        static_assert(sizeof(T) == 0, "An effect class registers in the registry of its kind.");
    }
}

namespace {

// Makes the registry's effect of the key, lets it read the element and appends it; false when
// the registry has no such key. An effect that fails to read is destroyed before the list sees it.
template <typename K>
bool createIn(const ferun::core::Factory<K, World&>& registry, World& world, const EffectFactory::Node& node,
              std::vector<std::unique_ptr<K>>& list)
{
    std::unique_ptr<K> effect = registry.create(node.first, world);
    if (effect == nullptr) {
        return false;
    }
    effect->deserialize(node);
    list.push_back(std::move(effect));
    return true;
}

} // namespace

EffectFactory::EffectFactory(World& world) : world(world)
{
    static_assert(generic_attribute_effects::partCount == 4);
    generic_attribute_effects::add<0>(attributeEffects);
    generic_attribute_effects::add<1>(attributeEffects);
    generic_attribute_effects::add<2>(attributeEffects);
    generic_attribute_effects::add<3>(attributeEffects);

    add<LoseEffect>("lose");
    add<WinEffect>("win");

    add<AddBuildingEffect>("addBuilding");
    add<AddFeatureEffect>("addFeature");
    add<AddUnitEffect>("addUnit");
    add<ConsumeResourcesEffect>("consumeResources");
    add<FoundCityEffect>("foundCity");
    add<RemoveFeatureEffect>("removeFeature");
    add<RevealEffect>("reveal");

    add<AddRandomBoonOfEclipseEffect>("addRandomBoonOfEclipse");
    add<AddTraitEffect>("addTrait");
    add<RemoveTraitEffect>("removeTrait");

    add<ChangePlayerEffect>("changePlayer");
    add<ProcessUseEffect>("processUse");
    add<RefreshMoraleTraitsEffect>("refreshMoraleTraits");
    add<RemoveUnitEffect>("removeUnit");
    add<WeaponDamageEffect>("weaponDamage");
}

EffectFactory::~EffectFactory() = default;

void EffectFactory::create(const Node& node, AttributeEffects& attributeList, PlayerEffects& playerList,
                           TileEffects& tileList, TraitEffects& traitList, UnitEffects& unitList) const
{
    if (createIn(attributeEffects, world, node, attributeList) || createIn(playerEffects, world, node, playerList) ||
        createIn(tileEffects, world, node, tileList) || createIn(traitEffects, world, node, traitList) ||
        createIn(unitEffects, world, node, unitList)) {
        return;
    }
    FERUN_THROW("Invalid effect: \"" + node.first + "\".");
}

bool EffectFactory::contains(const std::string& key) const
{
    return attributeEffects.contains(key) || playerEffects.contains(key) || tileEffects.contains(key) ||
           traitEffects.contains(key) || unitEffects.contains(key);
}

} // namespace brennix::world
