#include "Brennix/World/Quest/Objective/Player/ResearchUpgrade.h"

#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/World.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ResearchUpgrade::ResearchUpgrade(Stage& stage) : ResearchObjective(stage), data(std::make_shared<Data>()) {}

void ResearchUpgrade::deserializeNode(const Node& node)
{
    if (node.first == "upgrade") {
        data->upgrade = &getWorld().getUpgradeManager().get(node.second.data(), true);
    } else {
        Objective::deserializeNode(node);
    }
}

bool ResearchUpgrade::isSatisfiedBy(const Upgrade& upgrade) const { return &upgrade == data->upgrade; }

std::string ResearchUpgrade::getSubject() const
{
    return data->upgrade != nullptr ? data->upgrade->getLocalizedName() : std::string();
}

} // namespace brennix::world::quest::objective
