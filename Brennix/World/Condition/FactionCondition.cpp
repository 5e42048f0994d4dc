#include "Brennix/World/Condition/FactionCondition.h"

#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void FactionCondition::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "name") {
        faction = &factionManagerOf(getWorld()).get(getNodeText(node), true);
    } else {
        Condition::deserializeNode(node);
    }
}

const Faction& FactionCondition::getFaction() const
{
    FERUN_ASSERT(faction);
    return *faction;
}

bool FactionCondition::matchesPlayer(const PlayerConditionParameters& parameters, const Player*) const
{
    return findFactionOf(*parameters.player) == &getFaction();
}

bool FactionCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return &parameters.unit->getType().getFaction() == &getFaction();
}

bool NoFactionCondition::matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const
{
    return !FactionCondition::matchesPlayer(parameters, askingPlayer);
}

bool NoFactionCondition::matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const
{
    return !FactionCondition::matchesUnit(parameters, askingPlayer);
}

} // namespace brennix::world
