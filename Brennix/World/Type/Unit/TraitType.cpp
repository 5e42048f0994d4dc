#include "Brennix/World/Type/Unit/TraitType.h"

#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/Effects.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/Modifier.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/XMLLoader.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

namespace {

constexpr const char* modifierListKeys[TraitType::modifierListCount] = {
    "modifiers",
    "onCombatOpponentModifiers",
    "onCombatOpponentTileModifiers",
    "onCombatSelfModifiers",
    "onCombatSelfTileModifiers",
    "onEnemyKilledOpponentModifiers",
    "onEnemyKilledOpponentTileModifiers",
    "onEnemyKilledSelfModifiers",
    "onEnemyKilledSelfTileModifiers",
    "onTileEnteredModifiers",
    "onTraitAddedModifiers",
    "onTraitRemovedModifiers",
    "onUnitDisappearedModifiers",
    "opponentModifiers",
    "perTurnModifiers",
};

constexpr const char* areaListKeys[TraitType::areaListCount] = {
    "areas",
    "onCombatOpponent",
    "onCombatSelf",
    "onEnemyKilledOpponent",
    "onEnemyKilledSelf",
    "onTileEntered",
    "onTransportDisembarked",
    "onTransportEmbarked",
    "onUnitDisappeared",
    "onUnitDisembarked",
    "onUnitEmbarked",
};

} // namespace

const char* TraitType::getModifierListKey(ModifierList list) { return modifierListKeys[static_cast<std::size_t>(list)]; }

const char* TraitType::getAreaListKey(AreaList list) { return areaListKeys[static_cast<std::size_t>(list)]; }

TraitType::TraitType(World& world, const std::string& name, const std::filesystem::path& path)
    : Resource(world, name, path), targetConditions(std::make_unique<Conditions>(world))
{
    for (std::unique_ptr<Modifiers>& list : modifierLists) {
        list = std::make_unique<Modifiers>();
    }
    for (std::unique_ptr<Areas>& list : areaLists) {
        list = std::make_unique<Areas>(world);
    }
}

TraitType::~TraitType() = default;

void TraitType::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "alwaysColored") {
        alwaysColored = readValue<bool>(node.second);
        return;
    }
    if (key == "alwaysVisible") {
        alwaysVisible = readValue<bool>(node.second);
        return;
    }
    if (key == "category") {
        category = getCategory(node.second.data());
        return;
    }
    for (std::size_t index = 0; index < modifierListCount; ++index) {
        if (key == modifierListKeys[index]) {
            modifierLists[index]->load(world, node);
            return;
        }
    }
    for (std::size_t index = 0; index < areaListCount; ++index) {
        if (key == areaListKeys[index]) {
            areaLists[index]->load(node);
            return;
        }
    }
    if (key == "rankMax") {
        rankMax = readValue<std::int32_t>(node.second);
    } else if (key == "stacking") {
        stacking = readValue<bool>(node.second);
    } else if (key == "targetConditions") {
        targetConditions->deserialize(node);
    } else if (key == "visibilityCategory") {
        visibilityCategory = getVisibilityCategory(node.second.data());
    } else {
        Resource::deserializeNode(node);
    }
}

void TraitType::load()
{
    ferun::core::XMLLoader("trait", ferun::core::limits::maxDefinitionListLength).load(*this);
    // Only the general list counts: a resource change in an event list does not make the
    // holder's player recompute its resources.
    affectsResources = false;
    for (const std::unique_ptr<Modifier>& modifier : getModifiers().getModifiers()) {
        if (modifier->getEffects() != nullptr && modifier->getEffects()->affectsResources()) {
            affectsResources = true;
            break;
        }
    }
    ferun::core::Resource::load();
}

TraitCategory TraitType::getCategory(const std::string& text)
{
    if (text == "Buff") {
        return TraitCategory::Buff;
    }
    if (text == "Debuff") {
        return TraitCategory::Debuff;
    }
    if (text == "None") {
        return TraitCategory::None;
    }
    FERUN_THROW("Invalid category: \"" + text + "\"");
}

TraitVisibilityCategory TraitType::getVisibilityCategory(const std::string& text)
{
    if (text == "Building") {
        return TraitVisibilityCategory::Building;
    }
    if (text == "None") {
        return TraitVisibilityCategory::None;
    }
    if (text == "Tile") {
        return TraitVisibilityCategory::Tile;
    }
    if (text == "Unit") {
        return TraitVisibilityCategory::Unit;
    }
    if (text == "Weapon") {
        return TraitVisibilityCategory::Weapon;
    }
    FERUN_THROW("Invalid visibilityCategory: \"" + text + "\"");
}

std::string TraitType::getProperties(const ModifierParameters& parameters) const
{
    HintBuilder builder(languageOf(world), ValueFormat(), true);
    const PropertiesFilter filter;
    const auto areas = [&](AreaList list) { builder.addLine(getAreaList(list).getProperties(parameters)); };
    const auto modifiers = [&](ModifierList list) {
        builder.addLine(getModifierList(list).getProperties(parameters, filter));
    };
    areas(AreaList::OnCombatOpponent);
    modifiers(ModifierList::OnCombatOpponentModifiers);
    modifiers(ModifierList::OnCombatOpponentTileModifiers);
    areas(AreaList::OnCombatSelf);
    modifiers(ModifierList::OnCombatSelfModifiers);
    modifiers(ModifierList::OnCombatSelfTileModifiers);
    areas(AreaList::OnEnemyKilledOpponent);
    modifiers(ModifierList::OnEnemyKilledOpponentModifiers);
    modifiers(ModifierList::OnEnemyKilledOpponentTileModifiers);
    areas(AreaList::OnEnemyKilledSelf);
    modifiers(ModifierList::OnEnemyKilledSelfModifiers);
    modifiers(ModifierList::OnEnemyKilledSelfTileModifiers);
    modifiers(ModifierList::Modifiers);
    areas(AreaList::OnTileEntered);
    modifiers(ModifierList::OnTileEnteredModifiers);
    modifiers(ModifierList::OnTraitAddedModifiers);
    modifiers(ModifierList::OnTraitRemovedModifiers);
    areas(AreaList::OnTransportDisembarked);
    areas(AreaList::OnTransportEmbarked);
    areas(AreaList::OnUnitDisappeared);
    modifiers(ModifierList::OnUnitDisappearedModifiers);
    areas(AreaList::OnUnitDisembarked);
    areas(AreaList::OnUnitEmbarked);
    modifiers(ModifierList::OpponentModifiers);
    modifiers(ModifierList::PerTurnModifiers);
    builder.addLine(findProperties(getKeyPrefix() + getName()));
    return builder.getText();
}

std::vector<std::pair<const TraitType*, bool>> TraitType::getTraitChanges(ModifierList list) const
{
    std::vector<std::pair<const TraitType*, bool>> changes;
    for (const std::unique_ptr<Modifier>& modifier : getModifierList(list).getModifiers()) {
        if (const Effects* effects = modifier->getEffects()) {
            const auto more = effects->getTraitChanges();
            changes.insert(changes.end(), more.begin(), more.end());
        }
    }
    return changes;
}

bool TraitType::appliesTo(const ModifierParameters& parameters) const
{
    bool allEmpty = true;
    for (const std::unique_ptr<Modifiers>& list : modifierLists) {
        if (list->isActive(parameters)) {
            return true;
        }
        allEmpty = allEmpty && list->isEmpty();
    }
    return allEmpty;
}

} // namespace brennix::world
