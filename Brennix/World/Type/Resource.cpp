#include "Brennix/World/Type/Resource.h"

#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world {

Resource::Resource(World& world, const std::string& name, const std::filesystem::path& path)
    : ferun::core::XMLResource(name, path), ResourceHintable(world), strategyModifiers(std::make_unique<Modifiers>()),
      world(world)
{
}

Resource::~Resource() = default;

std::string Resource::getIcon() const { return "Icons/" + (icon.empty() ? getKeyPrefix() + getName() : icon); }

std::string Resource::getOverlayIcon() const
{
    return "Icons/Overlay/" + (icon.empty() ? getKeyPrefix() + getName() : icon);
}

std::string Resource::getIconText(int height, const std::string& color) const
{
    std::string text = "<icon texture='" + getIcon() + "'";
    if (height != 0) {
        text += " height='" + ferun::core::toString(height) + "'";
    }
    if (!color.empty()) {
        text += " color='" + color + "'";
    }
    return text + "/>";
}

std::string Resource::getIconText(const std::string& color) const { return getIconText(20, color); }

std::string Resource::getImage() const { return image.empty() ? "Images/Compendium" : image; }

std::string Resource::getProperties(const ModifierParameters&) const
{
    return findProperties(getKeyPrefix() + getName());
}

std::string Resource::getProperties() const { return getProperties(ModifierParameters::getDefault()); }

std::vector<const Upgrade*> Resource::getRequiredUpgrades() const { return {}; }

std::vector<const Upgrade*> Resource::sortUpgrades(std::vector<const Upgrade*> upgrades)
{
    upgrades.erase(std::remove(upgrades.begin(), upgrades.end(), nullptr), upgrades.end());
    std::sort(upgrades.begin(), upgrades.end(), [](const Upgrade* a, const Upgrade* b) {
        return a->getName() != b->getName() ? a->getName() < b->getName() : a < b;
    });
    upgrades.erase(std::unique(upgrades.begin(), upgrades.end()), upgrades.end());
    return upgrades;
}

std::string Resource::getLocalizedName() const { return languageOf(world).get(getKeyPrefix() + getName(), true); }

std::string Resource::getDescription() const { return findDescription(getKeyPrefix() + getName()); }

std::string Resource::getFlavor() const { return findFlavor(getKeyPrefix() + getName()); }

namespace {

std::string findText(const World& world, const std::string& key)
{
    const std::string* text = languageOf(world).find(key);
    return text != nullptr ? *text : std::string();
}

} // namespace

std::string Resource::findDescription(const std::string& key) const { return findText(world, key + "Description"); }

std::string Resource::findFlavor(const std::string& key) const { return findText(world, key + "Flavor"); }

std::string Resource::findProperties(const std::string& key) const { return findText(world, key + "Properties"); }

void Resource::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "dlc") {
        dlc = node.second.data();
    } else if (key == "icon") {
        icon = node.second.data();
    } else if (key == "image") {
        image = node.second.data();
    } else if (key == "strategyModifiers") {
        strategyModifiers->load(world, node);
    } else if (key == "traits") {
        for (const Node& child : node.second) {
            if (child.first != "trait") {
                continue;
            }
            const Upgrade* upgrade = nullptr;
            const std::string upgradeName = child.second.get<std::string>("<xmlattr>.requiredUpgrade", "");
            if (!upgradeName.empty()) {
                upgrade = &upgradeManagerOf(world).get(upgradeName, true);
            }
            const TraitType& type = traitTypeManagerOf(world).get(child.second.get<std::string>("<xmlattr>.name"), true);
            const auto rank = readAttribute<std::int32_t>(child.second, "rank", 0);
            const std::string typeName = type.getName();
            const auto found = traitIndex.find(typeName);
            if (found == traitIndex.end()) {
                auto entry = std::make_unique<TraitEntry>();
                entry->rank = rank;
                if (upgrade != nullptr) {
                    entry->requiredUpgrades.push_back(upgrade);
                }
                entry->type = &type;
                traitIndex.emplace(typeName, entry.get());
                traitEntries.push_back(std::move(entry));
            } else {
                TraitEntry& entry = *found->second;
                entry.rank = std::max(entry.rank, rank);
                if (upgrade != nullptr &&
                    std::find(entry.requiredUpgrades.begin(), entry.requiredUpgrades.end(), upgrade) ==
                        entry.requiredUpgrades.end()) {
                    entry.requiredUpgrades.push_back(upgrade);
                }
            }
        }
    } else if (key == "visible") {
        visible = readValue<bool>(node.second);
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

bool Resource::isSupplementEnabled() const { return worldParametersOf(world).isContentEnabled(dlc); }

std::string Resource::getNamePrefix() const
{
    const std::string name = getName();
    const std::size_t slash = name.find('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

bool Resource::compareByName(const Resource& other) const
{
    // std::string compares its bytes as unsigned values, the shorter first on a common prefix.
    const int byShownName = getLocalizedName().compare(other.getLocalizedName());
    if (byShownName != 0) {
        return byShownName < 0;
    }
    return getName() < other.getName();
}

} // namespace brennix::world
