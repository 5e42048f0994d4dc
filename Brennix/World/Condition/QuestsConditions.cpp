#include "Brennix/World/Condition/QuestsConditions.h"

#include "Brennix/World/Map/PlayerQuests.h"

#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void QuestsConditions::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "match") {
        setMatch(getNodeText(node));
    } else if (key == "completed") {
        addNew<CompletedCondition>(node);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

void QuestsConditions::CompletedCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "name") {
        name = getNodeText(node);
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

bool QuestsConditions::CompletedCondition::matchesQuests(const PlayerQuests& quests) const
{
    return quests.hasCompleted(name);
}

} // namespace brennix::world
