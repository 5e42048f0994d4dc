#include "Brennix/World/Type/Unit/UnitType.h"

#include "Ferun/Core/Logger.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Type/TypeActions.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Model/UnitModelFactory.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/XMLLoader.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace brennix::world {

void UnitType::Group::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "memberDeltaRandomization") {
        memberDeltaRandomization = readValue<float>(node.second);
    } else if (key == "memberDeltaX") {
        memberDeltaX = readValue<float>(node.second);
    } else if (key == "memberDeltaY") {
        memberDeltaY = readValue<float>(node.second);
    } else if (key == "rowSize" || key == "size") {
        // A row of no members would never fill, and the scene builds one model per member: a
        // value out of range keeps the default of 1.
        const auto value = readValue<std::int32_t>(node.second);
        if (value < 1 || value > maxSize) {
            FERUN_LOG_WARNING("Group " + key + " " + std::to_string(value) + " is not between 1 and "
                              + std::to_string(maxSize) + "; 1 is used.");
        } else {
            (key == "rowSize" ? rowSize : size) = value;
        }
    } else {
        FERUN_THROW("Invalid node \"" + key + "\"");
    }
}

UnitType::UnitType(World& world, const std::string& name, const std::filesystem::path& path)
    : ActorType(world, name, path)
{
}

UnitType::~UnitType()
{
    weapons.clear();
    model.reset();
}

void UnitType::load()
{
    const std::string prefix = getActionPrefix();
    action::Actions& actions = getActions();
    action::addUnitTypeActions(actions, world, prefix);

    ferun::core::XMLLoader("unit", ferun::core::limits::maxDefinitionListLength).load(*this);
    if (faction == nullptr) {
        const std::string name = getName();
        faction = &factionManagerOf(world).get(name.substr(0, name.find('/')), true);
    }
    ActorType::load();
}

void UnitType::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const boost::property_tree::ptree& value = node.second;
    if (key == "discoveryQuest") {
        discoveryQuest = value.data();
    } else if (key == "faction") {
        faction = &factionManagerOf(world).get(value.data(), true);
    } else if (key == "group") {
        group.deserialize(node);
    } else if (key == "model") {
        for (const Node& child : value) {
            if (child.first != "<xmlattr>") {
                model = UnitModelFactory::create(child);
            }
        }
    } else if (key == "productionWeight") {
        const double productionWeight = readValue<double>(value);
        FERUN_ASSERT(productionWeight > 0);
        this->productionWeight = productionWeight;
    } else if (key == "spawnCountMax") {
        spawnCountMax = readValue<std::int32_t>(value);
    } else if (key == "spawnDistanceMin") {
        spawnDistanceMin = readValue<std::int32_t>(value);
    } else if (key == "spawnWeight") {
        spawnWeight = readValue<std::int32_t>(value);
    } else if (key == "strengthModifier") {
        strengthModifier = readValue<double>(value);
    } else if (key == "weapons") {
        std::int32_t slot = 0;
        for (const Node& child : value) {
            if (child.first != "weapon") {
                FERUN_THROW(getPath().string() + ": Invalid weapon \"" + child.first + "\"");
            }
            // Base and extension files together: every unit carries one weapon per entry.
            if (weapons.size() >= ferun::core::limits::maxWeaponsPerUnitType) {
                FERUN_THROW(getPath().string() + ": more than " +
                            std::to_string(ferun::core::limits::maxWeaponsPerUnitType) + " weapons");
            }
            weapons.push_back(std::make_unique<Weapon>(world));
            weapons.back()->setSlotIndex(slot++);
            weapons.back()->deserialize(child);
        }
    } else {
        ActorType::deserializeNode(node);
    }
}

std::string UnitType::getProperties(const ModifierParameters& parameters) const
{
    return modifiers->getProperties(parameters, PropertiesFilter());
}

std::vector<const Upgrade*> UnitType::getRequiredUpgrades() const
{
    std::vector<const Upgrade*> upgrades;
    for (const action::Action* action : getActions().getActions()) {
        upgrades.push_back(actionRequiredUpgradeOf(*action));
    }
    for (const std::unique_ptr<TraitEntry>& entry : traitEntries) {
        upgrades.insert(upgrades.end(), entry->requiredUpgrades.begin(), entry->requiredUpgrades.end());
    }
    for (const std::unique_ptr<Weapon>& weapon : weapons) {
        upgrades.push_back(weapon->getRequiredUpgrade());
    }
    return sortUpgrades(std::move(upgrades));
}

const Attributable* UnitType::getDefaultModifiers() const { return &unitTypeManagerOf(world).getDefaultModifiers(); }

const Faction& UnitType::getFaction() const
{
    FERUN_ASSERT(faction);
    return *faction;
}

const UnitModel& UnitType::getModel() const
{
    FERUN_ASSERT(model);
    return *model;
}

bool UnitType::isHero() const { return hasTrait(trait::hero); }

bool UnitType::isArtefact() const { return hasTrait(trait::artefact); }

double UnitType::getValue(double cost) const
{
    const double x = cost / 6.0 * 0.5;
    const double f = std::floor(x);
    const double g = std::pow(2.0, f - 4.0);
    const double value = (2.0 * g * (x - f) + (1.0 - (x - f)) * g) * strengthModifier;
    return isHero() ? value * 2.0 : value;
}

double UnitType::getValue() const
{
    const parameter::WorldParameters& parameters = worldParametersOf(world);
    return getValue(getProductionCost() / parameters.getPaceModifier() / parameters.getResourceCostModifier());
}

} // namespace brennix::world
