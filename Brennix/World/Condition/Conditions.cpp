#include "Brennix/World/Type/Conditions.h"

#include "Brennix/World/Condition/BuildingConditions.h"
#include "Brennix/World/Condition/CityConditions.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Condition/EncounterCondition.h"
#include "Brennix/World/Condition/PlayerConditions.h"
#include "Brennix/World/Condition/QuestsConditions.h"
#include "Brennix/World/Condition/TileConditions.h"
#include "Brennix/World/Condition/UnitConditions.h"
#include "Brennix/World/Condition/WeaponConditions.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

Conditions::Conditions(World& world) : Condition(world) {}

Conditions::~Conditions() = default;

void Conditions::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "match") {
        setMatch(getNodeText(node));
    } else if (key == "building") {
        addNew<BuildingConditions>(node);
    } else if (key == "city") {
        addNew<CityConditions>(node);
    } else if (key == "encounter") {
        addNew<EncounterCondition>(node);
    } else if (key == "encounterRange") {
        addNew<EncounterRangeCondition>(node);
    } else if (key == "supportingFire") {
        addNew<SupportingFireCondition>(node);
    } else if (key == "player") {
        addNew<PlayerConditions>(node);
    } else if (key == "quests") {
        addNew<QuestsConditions>(node);
    } else if (key == "tile") {
        addNew<TileConditions>(node);
    } else if (key == "unit") {
        addNew<UnitConditions>(node);
    } else if (key == "weapon") {
        addNew<WeaponConditions>(node);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

bool Conditions::matchesAction(const ActionConditionParameters& parameters, const Player* askingPlayer) const
{
    return evaluate([&](const Condition& child) { return child.matchesAction(parameters, askingPlayer); });
}

bool Conditions::matchesCity(const CityConditionParameters& parameters, const Player* askingPlayer) const
{
    return evaluate([&](const Condition& child) { return child.matchesCity(parameters, askingPlayer); });
}

bool Conditions::matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const
{
    return evaluate([&](const Condition& child) { return child.matchesBuilding(parameters, askingPlayer); });
}

bool Conditions::matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const
{
    return evaluate([&](const Condition& child) { return child.matchesEncounter(parameters, askingPlayer); });
}

bool Conditions::matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const
{
    return evaluate([&](const Condition& child) { return child.matchesPlayer(parameters, askingPlayer); });
}

bool Conditions::matchesQuests(const PlayerQuests& quests) const
{
    return evaluate([&](const Condition& child) { return child.matchesQuests(quests); });
}

bool Conditions::matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const
{
    return evaluate([&](const Condition& child) { return child.matchesTile(parameters, askingPlayer); });
}

bool Conditions::matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const
{
    return evaluate([&](const Condition& child) { return child.matchesUnit(parameters, askingPlayer); });
}

bool Conditions::matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const
{
    return evaluate([&](const Condition& child) { return child.matchesWeapon(parameters, askingPlayer); });
}

bool Conditions::matches(const ConditionParameters& parameters, const Player* askingPlayer) const
{
    return parameters.matches(*this, askingPlayer);
}

void Conditions::setMatch(const std::string& text)
{
    if (text == "All") {
        match = Match::All;
    } else if (text == "Any") {
        match = Match::Any;
    } else {
        FERUN_THROW("Invalid match=\"" + text + "\".");
    }
}

void Conditions::addChild(std::unique_ptr<Condition> child, const Node& node)
{
    child->deserialize(node);
    children.push_back(std::move(child));
}

} // namespace brennix::world
