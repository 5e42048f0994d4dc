#include "Brennix/World/Condition/AIControlledCondition.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world {

bool AIControlledCondition::matchesBuilding(const BuildingConditionParameters& parameters, const Player*) const
{
    return isComputerPlayer(parameters.building->getPlayer());
}

bool AIControlledCondition::matchesPlayer(const PlayerConditionParameters& parameters, const Player*) const
{
    return isComputerPlayer(*parameters.player);
}

bool AIControlledCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return isComputerPlayer(parameters.unit->getPlayer());
}

bool NotAIControlledCondition::matchesBuilding(const BuildingConditionParameters& parameters, const Player*) const
{
    return !isComputerPlayer(parameters.building->getPlayer());
}

bool NotAIControlledCondition::matchesPlayer(const PlayerConditionParameters& parameters, const Player*) const
{
    return !isComputerPlayer(*parameters.player);
}

bool NotAIControlledCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return !isComputerPlayer(parameters.unit->getPlayer());
}

} // namespace brennix::world
