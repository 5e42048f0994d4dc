#include "Brennix/World/AIControlledCondition.h"

#include "Brennix/World/Building.h"
#include "Brennix/World/ConditionParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit.h"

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
