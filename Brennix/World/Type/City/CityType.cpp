#include "Brennix/World/Type/City/CityType.h"

#include "Brennix/World/Type/City/CityTypeManager.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/XMLLoader.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

CityType::CityType(World& world, const std::string& name, const std::filesystem::path& path)
    : ActorType(world, name, path)
{
}

CityType::~CityType() = default;

void CityType::load()
{
    ferun::core::XMLLoader("city", ferun::core::limits::maxDefinitionListLength).load(*this);
    ActorType::load();
}

void CityType::deserializeNode(const Node& node)
{
    if (node.first == "actionsTitle") {
        actionsTitle = getNodeText(node);
    } else {
        ActorType::deserializeNode(node);
    }
}

const Attributable* CityType::getDefaultModifiers() const { return &cityTypeManagerOf(world).getDefaultModifiers(); }

std::string CityType::getActionsTitle() const
{
    // A type without a title asks the table for nothing, so the city panel logs no fallback.
    return actionsTitle.empty() ? std::string() : languageOf(world).get(actionsTitle, true);
}

} // namespace brennix::world
