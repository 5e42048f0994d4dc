#include "Brennix/World/Condition/AIControlledCondition.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world {

bool AIControlledCondition::matchesBuilding(const BuildingConditionParameters& parameters, const Player*) const
{
    return parameters.building->getPlayer().isComputer();
}

bool AIControlledCondition::matchesPlayer(const PlayerConditionParameters& parameters, const Player*) const
{
    return parameters.player->isComputer();
}

bool AIControlledCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return parameters.unit->getPlayer().isComputer();
}

bool NotAIControlledCondition::matchesBuilding(const BuildingConditionParameters& parameters, const Player*) const
{
    return !parameters.building->getPlayer().isComputer();
}

bool NotAIControlledCondition::matchesPlayer(const PlayerConditionParameters& parameters, const Player*) const
{
    return !parameters.player->isComputer();
}

bool NotAIControlledCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return !parameters.unit->getPlayer().isComputer();
}

} // namespace brennix::world
