#include "Brennix/World/Condition/UpgradeCondition.h"

#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void UpgradeCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "name") {
        upgrade = &upgradeManagerOf(getWorld()).get(getNodeText(node), true);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

const Upgrade& UpgradeCondition::getUpgrade() const
{
    FERUN_ASSERT(upgrade);
    return *upgrade;
}

bool UpgradeCondition::matchesPlayer(const PlayerConditionParameters& parameters, const Player*) const
{
    return upgradesOf(*parameters.player).contains(getUpgrade());
}

bool NoUpgradeCondition::matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const
{
    return !UpgradeCondition::matchesPlayer(parameters, askingPlayer);
}

} // namespace brennix::world
