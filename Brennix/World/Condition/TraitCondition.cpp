#include "Brennix/World/Condition/TraitCondition.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

namespace {

bool holdsApplicable(const Traitable& holder, const std::string& name, const ConditionParameters& conditions)
{
    // The test's own subject decides whether a trait's type applies.
    ModifierParameters parameters;
    parameters.conditionParameters = &conditions;
    return holder.getTraits().getApplicable(name, parameters) != nullptr;
}

// The unit's own traits, its player's, its tile's and those of the features on its tile.
bool unitHolds(const Unit& unit, const std::string& name, const ConditionParameters& conditions)
{
    if (holdsApplicable(unit, name, conditions)) {
        return true;
    }
    if (const Player* player = unit.findPlayer(); player != nullptr && holdsApplicable(traitableOf(*player), name, conditions)) {
        return true;
    }
    const Tile* tile = unit.findTile();
    if (tile == nullptr) {
        return false;
    }
    if (holdsApplicable(*tile, name, conditions)) {
        return true;
    }
    for (const Feature* feature : tile->getFeatures()) {
        if (holdsApplicable(*feature, name, conditions)) {
            return true;
        }
    }
    return false;
}

} // namespace

void TraitCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "name") {
        name = getNodeText(node);
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

// Building groups hold their traits with the economy; until then a building answers with its
// type's trait names, without activity or applicability.
bool TraitCondition::matchesBuilding(const BuildingConditionParameters& parameters, const Player*) const
{
    return parameters.building->getType().hasTrait(name);
}

bool TraitCondition::matchesPlayer(const PlayerConditionParameters& parameters, const Player*) const
{
    return holdsApplicable(traitableOf(*parameters.player), name, parameters);
}

bool TraitCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return unitHolds(*parameters.unit, name, parameters);
}

bool TraitCondition::matchesWeapon(const WeaponConditionParameters& parameters, const Player*) const
{
    const Weapon& weapon = *parameters.weapon;
    if (holdsApplicable(weapon, name, parameters)) {
        return true;
    }
    const Unit* unit = weapon.findUnit();
    return unit != nullptr && unitHolds(*unit, name, parameters);
}

bool NoTraitCondition::matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const
{
    return !TraitCondition::matchesBuilding(parameters, askingPlayer);
}

bool NoTraitCondition::matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const
{
    return !TraitCondition::matchesPlayer(parameters, askingPlayer);
}

bool NoTraitCondition::matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const
{
    return !TraitCondition::matchesUnit(parameters, askingPlayer);
}

bool NoTraitCondition::matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const
{
    return !TraitCondition::matchesWeapon(parameters, askingPlayer);
}

} // namespace brennix::world
