#include "Brennix/World/Condition/BuildingConditions.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Condition/InfluenceCondition.h"
#include "Brennix/World/Condition/TraitCondition.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void BuildingConditions::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "match") {
        setMatch(getNodeText(node));
    } else if (key == "energy") {
        addNew<EnergyCondition>(node);
    } else if (key == "food") {
        addNew<FoodCondition>(node);
    } else if (key == "growth") {
        addNew<GrowthCondition>(node);
    } else if (key == "influence") {
        addNew<InfluenceCondition>(node);
    } else if (key == "loyalty") {
        addNew<LoyaltyCondition>(node);
    } else if (key == "noTrait") {
        addNew<NoTraitCondition>(node);
    } else if (key == "ore") {
        addNew<OreCondition>(node);
    } else if (key == "populationLimit") {
        addNew<PopulationLimitCondition>(node);
    } else if (key == "production") {
        addNew<ProductionCondition>(node);
    } else if (key == "requisitions") {
        addNew<RequisitionsCondition>(node);
    } else if (key == "research") {
        addNew<ResearchCondition>(node);
    } else if (key == "trait") {
        addNew<TraitCondition>(node);
    } else if (key == "type") {
        addNew<TypeCondition>(node);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

void BuildingConditions::TypeCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "name") {
        buildingType = &buildingTypeManagerOf(getWorld()).get(getNodeText(node), true);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

const BuildingType& BuildingConditions::TypeCondition::getBuildingType() const
{
    FERUN_ASSERT(buildingType);
    return *buildingType;
}

bool BuildingConditions::TypeCondition::matchesBuilding(const BuildingConditionParameters& parameters,
                                                        const Player*) const
{
    return &parameters.building->getType() == &getBuildingType();
}

template <typename A>
bool BuildingConditions::YieldCondition<A>::matchesBuilding(const BuildingConditionParameters& parameters,
                                                            const Player*) const
{
    return this->matchesValue(parameters.building->getType().template getAttributeValue<A>(0.0));
}

template class BuildingConditions::YieldCondition<attribute::Energy>;
template class BuildingConditions::YieldCondition<attribute::Food>;
template class BuildingConditions::YieldCondition<attribute::Growth>;
template class BuildingConditions::YieldCondition<attribute::Loyalty>;
template class BuildingConditions::YieldCondition<attribute::Ore>;
template class BuildingConditions::YieldCondition<attribute::PopulationLimit>;
template class BuildingConditions::YieldCondition<attribute::Production>;
template class BuildingConditions::YieldCondition<attribute::Requisitions>;
template class BuildingConditions::YieldCondition<attribute::Research>;

} // namespace brennix::world
