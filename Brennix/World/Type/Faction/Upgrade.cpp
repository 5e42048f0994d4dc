#include "Brennix/World/Type/Faction/Upgrade.h"

#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/XMLLoader.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

Upgrade::Upgrade(World& world, const std::string& name, const std::filesystem::path& path)
    : Resource(world, name, path)
{
}

Upgrade::~Upgrade() = default;

void Upgrade::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "extension") {
        dlc = node.second.data();
    } else if (key == "position") {
        position = readValue<double>(node.second);
    } else if (key == "reportSound") {
        reportSound = node.second.data();
    } else if (key == "requiredUpgrades") {
        for (const Node& child : node.second) {
            if (child.first != "upgrade") {
                FERUN_THROW(getPath().string() + ": Invalid upgrade \"" + child.first + "\"");
            }
            requiredUpgrades.push_back(
                &upgradeManagerOf(world).get(child.second.get<std::string>("<xmlattr>.name"), true));
        }
    } else {
        Resource::deserializeNode(node);
    }
}

void Upgrade::load()
{
    ferun::core::XMLLoader("upgrade", ferun::core::limits::maxDefinitionListLength).load(*this);
    ferun::core::Resource::load();
}

std::string Upgrade::getInfo() const
{
    // The preview of an unlocked building or unit type (a temporary city, tile and building, or
    // unit, made in a temporary scope of the world) joins with those entities.
    return Hintable::getInfo();
}

std::string Upgrade::getTechnologyHint(bool researched) const
{
    std::string hint = "<icon texture='Icons/Attributes/Research' height='20'/> ";
    hint += languageOf(world).get("GUI/Technology", true);
    hint += ": ";
    if (!researched) {
        hint += "<style color='GUI/Red'/>";
    }
    hint += getLocalizedName();
    hint += "<style color='Default'/>";
    return hint;
}

std::string Upgrade::getTechnologyHint(const Upgrades& upgrades) const
{
    return getTechnologyHint(upgrades.contains(*this));
}

void Upgrade::addUnlock(const Resource& type)
{
    std::lock_guard<std::mutex> lock(mutex);
    unlocks.emplace(type.getKeyPrefix() + type.getName(), &type);
}

} // namespace brennix::world
