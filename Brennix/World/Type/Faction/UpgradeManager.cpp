#include "Brennix/World/Type/Faction/UpgradeManager.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

UpgradeManager::UpgradeManager(World& world) : WorldResourceManager<Upgrade>(world, upgradesPrefix) {}

UpgradeManager::~UpgradeManager() = default;

void UpgradeManager::deserializeNode(const Node& node)
{
    if (node.first == "costCompletionFactor") {
        costCompletionFactor = readValue<double>(node.second);
    } else {
        WorldResourceManager<Upgrade>::deserializeNode(node);
    }
}

} // namespace brennix::world
