#include "Brennix/World/Condition/WeaponConditions.h"

#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Condition/TraitCondition.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void WeaponConditions::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "match") {
        setMatch(getNodeText(node));
    } else if (key == "additionalMembersHit") {
        addNew<AdditionalMembersHitCondition>(node);
    } else if (key == "noTrait") {
        addNew<NoTraitCondition>(node);
    } else if (key == "trait") {
        addNew<TraitCondition>(node);
    } else if (key == "type") {
        addNew<TypeCondition>(node);
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

bool WeaponConditions::matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const
{
    return parameters.weapon != nullptr && matchesWeapon(WeaponConditionParameters(parameters.weapon), askingPlayer);
}

bool WeaponConditions::matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const
{
    for (Weapon* weapon : parameters.unit->getWeapons()) {
        if (weapon != nullptr && weapon->isEnabled() &&
            matchesWeapon(WeaponConditionParameters(weapon), askingPlayer)) {
            return true;
        }
    }
    return false;
}

bool WeaponConditions::AdditionalMembersHitCondition::matchesWeapon(const WeaponConditionParameters& parameters,
                                                                    const Player*) const
{
    return matchesValue(parameters.weapon->getAttributeValue<attribute::AdditionalMembersHit>(0.0));
}

void WeaponConditions::TypeCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "name") {
        weaponType = &weaponTypeManagerOf(getWorld()).get(getNodeText(node), true);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

const WeaponType& WeaponConditions::TypeCondition::getWeaponType() const
{
    FERUN_ASSERT(weaponType);
    return *weaponType;
}

bool WeaponConditions::TypeCondition::matchesWeapon(const WeaponConditionParameters& parameters, const Player*) const
{
    const WeaponType& type = parameters.weapon->getType();
    return &type == &getWeaponType();
}

} // namespace brennix::world
