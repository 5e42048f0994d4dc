#include "Brennix/World/Condition/InfluenceCondition.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"

namespace brennix::world {

bool InfluenceCondition::matchesBuilding(const BuildingConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.building->getType().getAttributeValue<attribute::Influence>(0.0));
}

// Players keep their Influence stockpile with the economy; until then no player has one.
bool InfluenceCondition::matchesPlayer(const PlayerConditionParameters&, const Player*) const { return false; }

} // namespace brennix::world
