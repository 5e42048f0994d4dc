#include "Brennix/World/WeaponType.h"

#include "Brennix/World/Modifiers.h"
#include "Ferun/Core/XMLLoader.h"
#include "Brennix/World/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

WeaponType::WeaponType(World& world, const std::string& name, const std::filesystem::path& path)
    : Resource(world, name, path), modifiers(std::make_unique<Modifiers>())
{
}

WeaponType::~WeaponType() = default;

std::string WeaponType::getIcon() const { return weaponIcon.empty() ? Resource::getIcon() : "Icons/" + weaponIcon; }

void WeaponType::load()
{
    ferun::core::XMLLoader("weapon").load(*this);
    ferun::core::Resource::load();
}

void WeaponType::deserializeNode(const Node& node)
{
    if (node.first == "attributesModifiedByUnit") {
        attributesModifiedByUnit = readValue<bool>(node.second);
    } else if (node.first == "icon") {
        weaponIcon = getNodeText(node);
    } else if (node.first == "modifiers") {
        modifiers->load(world, node);
    } else {
        Resource::deserializeNode(node);
    }
}

void WeaponType::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    modifiers->modify(attribute, parameters);
}

} // namespace brennix::world
