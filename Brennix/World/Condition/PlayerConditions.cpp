#include "Brennix/World/Condition/PlayerConditions.h"

#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Condition/AIControlledCondition.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Condition/FactionCondition.h"
#include "Brennix/World/Condition/InfluenceCondition.h"
#include "Brennix/World/Condition/OutpostsCondition.h"
#include "Brennix/World/Condition/TraitCondition.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Condition/UpgradeCondition.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void PlayerConditions::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "match") {
        setMatch(getNodeText(node));
    } else if (key == "aiControlled") {
        addNew<AIControlledCondition>(node);
    } else if (key == "faction") {
        addNew<FactionCondition>(node);
    } else if (key == "influence") {
        addNew<InfluenceCondition>(node);
    } else if (key == "noFaction") {
        addNew<NoFactionCondition>(node);
    } else if (key == "noTrait") {
        addNew<NoTraitCondition>(node);
    } else if (key == "noUpgrade") {
        addNew<NoUpgradeCondition>(node);
    } else if (key == "notAIControlled") {
        addNew<NotAIControlledCondition>(node);
    } else if (key == "outposts") {
        addNew<OutpostsCondition>(node);
    } else if (key == "trait") {
        addNew<TraitCondition>(node);
    } else if (key == "upgrade") {
        addNew<UpgradeCondition>(node);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

bool PlayerConditions::matchesAction(const ActionConditionParameters& parameters, const Player* askingPlayer) const
{
    const Actor* actor = findActionActor(*parameters.action);
    FERUN_ASSERT(actor);
    return matchesPlayer(PlayerConditionParameters(&actor->getPlayer()), askingPlayer);
}

bool PlayerConditions::matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const
{
    return matchesPlayer(PlayerConditionParameters(&parameters.building->getPlayer()), askingPlayer);
}

bool PlayerConditions::matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const
{
    return matchesPlayer(PlayerConditionParameters(&parameters.unit->getPlayer()), askingPlayer);
}

bool PlayerConditions::matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const
{
    if (parameters.outpostPlayer == nullptr) {
        return true;
    }
    return matchesPlayer(PlayerConditionParameters(parameters.outpostPlayer), askingPlayer);
}

bool PlayerConditions::matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const
{
    return matchesPlayer(PlayerConditionParameters(&parameters.unit->getPlayer()), askingPlayer);
}

} // namespace brennix::world
