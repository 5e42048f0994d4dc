#include "Brennix/World/Type/City/BuildingType.h"

#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Type/TypeActions.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/XMLLoader.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

BuildingType::BuildingType(World& world, const std::string& name, const std::filesystem::path& path)
    : ActorType(world, name, path), productionModifiers(std::make_unique<Modifiers>())
{
}

BuildingType::~BuildingType() = default;

void BuildingType::deserializeNode(const Node& node)
{
    if (node.first == "disablable") {
        disablable = readValue<bool>(node.second);
    } else if (node.first == "productionModifiers") {
        productionModifiers->load(world, node);
    } else {
        ActorType::deserializeNode(node);
    }
}

void BuildingType::load()
{
    try {
        ferun::core::XMLLoader("building", ferun::core::limits::maxDefinitionListLength).load(*this);
        const std::string name = getName();
        faction = &factionManagerOf(world).get(name.substr(0, name.find('/')), true);
        ActorType::load();
        if (getAttributeValue<attribute::Production>() > 0.0) {
            action::addProducingBuildingActions(getActions(), world, getActionPrefix());
        }
    } catch (const std::exception& exception) {
        // The loader's own signature goes in front of the cause.
        FERUN_THROW(exception.what());
    }
}

std::string BuildingType::getProperties(const ModifierParameters& parameters) const
{
    return modifiers->getProperties(parameters, PropertiesFilter());
}

std::vector<const Upgrade*> BuildingType::getRequiredUpgrades() const
{
    std::vector<const Upgrade*> upgrades;
    for (const action::Action* action : getActions().getActions()) {
        upgrades.push_back(actionRequiredUpgradeOf(*action));
    }
    for (const std::unique_ptr<TraitEntry>& entry : traitEntries) {
        upgrades.insert(upgrades.end(), entry->requiredUpgrades.begin(), entry->requiredUpgrades.end());
    }
    return sortUpgrades(std::move(upgrades));
}

double BuildingType::getSlotsRequired() const { return getAttributeValue<attribute::SlotsRequired>(); }

const Faction& BuildingType::getFaction() const
{
    FERUN_ASSERT(faction);
    return *faction;
}

} // namespace brennix::world
