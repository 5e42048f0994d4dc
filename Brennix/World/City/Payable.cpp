#include "Brennix/World/Type/Payable.h"

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"

namespace brennix::world {

double Payable::getCostFactor(const World& world)
{
    const parameter::WorldParameters& parameters = worldParametersOf(world);
    return parameters.getPaceModifier() * parameters.getResourceCostModifier();
}

double Payable::getUpkeepFactor(const World& world)
{
    return worldParametersOf(world).getModifierOptions("resourceUpkeeps").getActive().getModifier();
}

namespace {

template <typename A>
double evaluate(const Payable& payable, const ModifierParameters& parameters)
{
    return payable.getAttributable(parameters).getAttributeValue<A>(0.0, parameters);
}

} // namespace

#define BRENNIX_PAYABLE_RESOURCE(Name)                                                                             \
    double Payable::get##Name(const ModifierParameters& parameters) const                                          \
    {                                                                                                              \
        return evaluate<attribute::Name>(*this, parameters) - get##Name##Upkeep(parameters);                       \
    }
#define BRENNIX_PAYABLE_COST(Name)                                                                                 \
    double Payable::get##Name##Cost(const ModifierParameters& parameters) const                                    \
    {                                                                                                              \
        const parameter::WorldParameters& set = worldParametersOf(payableWorld);                                 \
        return evaluate<attribute::Name##Cost>(*this, parameters) * set.getPaceModifier() *                        \
               set.getResourceCostModifier();                                                                      \
    }
#define BRENNIX_PAYABLE_UPKEEP(Name)                                                                               \
    double Payable::get##Name##Upkeep(const ModifierParameters& parameters) const                                  \
    {                                                                                                              \
        return evaluate<attribute::Name##Upkeep>(*this, parameters) * getUpkeepFactor(payableWorld);               \
    }

BRENNIX_PAYABLE_RESOURCE(Biomass)
BRENNIX_PAYABLE_COST(Biomass)
BRENNIX_PAYABLE_UPKEEP(Biomass)
BRENNIX_PAYABLE_RESOURCE(Energy)
BRENNIX_PAYABLE_COST(Energy)
BRENNIX_PAYABLE_UPKEEP(Energy)
BRENNIX_PAYABLE_RESOURCE(Food)
BRENNIX_PAYABLE_COST(Food)
BRENNIX_PAYABLE_UPKEEP(Food)
BRENNIX_PAYABLE_RESOURCE(Influence)
BRENNIX_PAYABLE_COST(Influence)
BRENNIX_PAYABLE_UPKEEP(Influence)
BRENNIX_PAYABLE_RESOURCE(Loyalty)
BRENNIX_PAYABLE_UPKEEP(Loyalty)
BRENNIX_PAYABLE_RESOURCE(Ore)
BRENNIX_PAYABLE_COST(Ore)
BRENNIX_PAYABLE_UPKEEP(Ore)
BRENNIX_PAYABLE_COST(Production)
BRENNIX_PAYABLE_RESOURCE(Requisitions)
BRENNIX_PAYABLE_COST(Requisitions)
BRENNIX_PAYABLE_UPKEEP(Requisitions)

#undef BRENNIX_PAYABLE_RESOURCE
#undef BRENNIX_PAYABLE_COST
#undef BRENNIX_PAYABLE_UPKEEP

double Payable::getPopulationCost(const ModifierParameters& parameters) const
{
    return evaluate<attribute::PopulationCost>(*this, parameters);
}

} // namespace brennix::world
