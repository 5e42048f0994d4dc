#include "Brennix/World/Type/City/CityTypeManager.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

CityTypeManager::CityTypeManager(World& world)
    : WorldResourceManager<CityType>(world, citiesPrefix), defaultModifiers(std::make_unique<Modifiers>())
{
}

CityTypeManager::~CityTypeManager() = default;

void CityTypeManager::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "defaultModifiers") {
        defaultModifiers->load(world, node);
    } else {
        FERUN_THROW("Invalid node \"" + getNodeName(node) + "\".");
    }
}

void CityTypeManager::onBlueprintBuild() { defaultModifiers->clear(); }

} // namespace brennix::world
