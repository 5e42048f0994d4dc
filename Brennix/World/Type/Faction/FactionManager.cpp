#include "Brennix/World/Type/Faction/FactionManager.h"

#include "Brennix/Constants.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <utility>

namespace brennix::world {

FactionManager::FactionManager(World& world) : WorldResourceManager<Faction>(world, factionsPrefix) {}

FactionManager::~FactionManager() = default;

void FactionManager::deserializeNode(const Node& node)
{
    if (node.first != "colors") {
        FERUN_THROW("Invalid node \"" + node.first + "\".");
    }
    for (const Node& child : node.second) {
        if (child.first != "color") {
            continue;
        }
        Color entry;
        entry.name = child.second.get<std::string>("<xmlattr>.name");
        entry.color = child.second.get<std::string>("<xmlattr>.value");
        colors.push_back(std::move(entry));
    }
}

void FactionManager::onBlueprintBuild() { colors.clear(); }

void FactionManager::sortByShownNames(std::vector<std::string> shownNames)
{
    // Normal factions keep the default order among themselves, and so do the auxiliary ones.
    WorldResourceManager<Faction>::sortByShownNames(std::move(shownNames));
    sortBy([](const Faction& a, const Faction& b) { return !a.isAuxiliary() && b.isAuxiliary(); });
}

} // namespace brennix::world
