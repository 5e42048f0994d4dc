#include "Brennix/World/Condition/RangedDamageReductionCondition.h"

#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world {

bool RangedDamageReductionCondition::matchesTile(const TileConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.tile->getAttributeValue<attribute::RangedDamageReduction>(0.0));
}

bool RangedDamageReductionCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.unit->getAttributeValue<attribute::RangedDamageReduction>(0.0));
}

} // namespace brennix::world
