#include "Brennix/World/Type/Unit/ItemType.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/Constants.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/XMLLoader.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

ItemType::ItemType(World& world, const std::string& name, const std::filesystem::path& path)
    : BuildableResource(world, name, path), actions(std::make_unique<action::Actions>(world))
{
}

ItemType::~ItemType() { actions.reset(); }

void ItemType::load()
{
    ferun::core::XMLLoader("item", ferun::core::limits::maxDefinitionListLength).load(*this);
    ferun::core::Resource::load();
}

void ItemType::deserializeNode(const Node& node)
{
    if (node.first == "actions") {
        actions->loadFromNode(node, getKeyPrefix() + getName());
    } else {
        BuildableResource::deserializeNode(node);
    }
}

std::string ItemType::getLocalizedName() const
{
    const std::string name = Resource::getLocalizedName();
    if (hasTrait(trait::artefact)) {
        return "<style color='GUI/Rare'/>" + name + "<style color='Default'/>";
    }
    if (hasTrait(trait::uncommon)) {
        return "<style color='GUI/Uncommon'/>" + name + "<style color='Default'/>";
    }
    return name;
}

} // namespace brennix::world
