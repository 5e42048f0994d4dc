#include "Brennix/World/Type/Unit/UnitTypeManager.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

UnitTypeManager::UnitTypeManager(World& world)
    : WorldResourceManager<UnitType>(world, unitsPrefix), defaultModifiers(std::make_unique<Modifiers>())
{
}

UnitTypeManager::~UnitTypeManager() = default;

void UnitTypeManager::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "defaultModifiers") {
        defaultModifiers->load(world, node);
    } else {
        FERUN_THROW("Invalid node \"" + getNodeName(node) + "\".");
    }
}

void UnitTypeManager::onBlueprintBuild() { defaultModifiers->clear(); }

} // namespace brennix::world
