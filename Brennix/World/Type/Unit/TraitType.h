#pragma once

#include "Brennix/World/Type/Resource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace brennix::world {

class Areas;
class Conditions;
class Modifiers;

enum class TraitCategory : std::int32_t { None = 0, Buff = 1, Debuff = 2 };
enum class TraitVisibilityCategory : std::int32_t { None = 0, Building = 1, Tile = 2, Unit = 3, Weapon = 4 };

// The definition of a trait: how it shows, how several of its kind combine, and above all what
// it does: a general modifier list, and the modifier and area lists it applies when particular
// things happen to its holder (combat, kills, entering a tile, traits coming and going,
// embarking, disappearing, each turn).
class TraitType : public Resource {
public:
    // The fifteen modifier lists, each read from the element of the same name.
    enum class ModifierList : std::size_t {
        Modifiers,
        OnCombatOpponentModifiers,
        OnCombatOpponentTileModifiers,
        OnCombatSelfModifiers,
        OnCombatSelfTileModifiers,
        OnEnemyKilledOpponentModifiers,
        OnEnemyKilledOpponentTileModifiers,
        OnEnemyKilledSelfModifiers,
        OnEnemyKilledSelfTileModifiers,
        OnTileEnteredModifiers,
        OnTraitAddedModifiers,
        OnTraitRemovedModifiers,
        OnUnitDisappearedModifiers,
        OpponentModifiers,
        PerTurnModifiers,
        Count
    };
    // The eleven area lists.
    enum class AreaList : std::size_t {
        Areas,
        OnCombatOpponent,
        OnCombatSelf,
        OnEnemyKilledOpponent,
        OnEnemyKilledSelf,
        OnTileEntered,
        OnTransportDisembarked,
        OnTransportEmbarked,
        OnUnitDisappeared,
        OnUnitDisembarked,
        OnUnitEmbarked,
        Count
    };
    static constexpr std::size_t modifierListCount = static_cast<std::size_t>(ModifierList::Count);
    static constexpr std::size_t areaListCount = static_cast<std::size_t>(AreaList::Count);

    TraitType(World& world, const std::string& name, const std::filesystem::path& path);
    ~TraitType() override;

    std::string getKeyPrefix() const override { return "Traits/"; }
    void load() override;
    void deserializeNode(const Node& node) override;
    // Every list's text in the fixed order of the hint, then the type's own "Properties" text.
    std::string getProperties(const ModifierParameters& parameters) const override;
    using Resource::getProperties;

    // Exactly "Buff", "Debuff" or "None"; anything else throws "Invalid category: \"<text>\"".
    static TraitCategory getCategory(const std::string& text);
    // Exactly "Building", "None", "Tile", "Unit" or "Weapon".
    static TraitVisibilityCategory getVisibilityCategory(const std::string& text);

    // Some modifier list is active under the parameters; or else every list is empty.
    bool appliesTo(const ModifierParameters& parameters) const;

    const Modifiers& getModifierList(ModifierList list) const { return *modifierLists[static_cast<std::size_t>(list)]; }
    const Areas& getAreaList(AreaList list) const { return *areaLists[static_cast<std::size_t>(list)]; }
    const Modifiers& getModifiers() const { return getModifierList(ModifierList::Modifiers); }
    const Modifiers& getPerTurnModifiers() const { return getModifierList(ModifierList::PerTurnModifiers); }
    const Conditions& getTargetConditions() const { return *targetConditions; }
    // The trait types the list's effects add (true) or remove (false) traits of, modifier by
    // modifier, whatever their conditions.
    std::vector<std::pair<const TraitType*, bool>> getTraitChanges(ModifierList list) const;

    // Set by load: some modifier of the general list changes a resource figure, so adding or
    // removing such a trait makes its holder's player recompute its resources.
    bool isAffectingResources() const { return affectsResources; }
    bool isAlwaysColored() const { return alwaysColored; }
    bool isAlwaysVisible() const { return alwaysVisible; }
    TraitCategory getCategory() const { return category; }
    std::int32_t getRankMax() const { return rankMax; }
    bool isStacking() const { return stacking; }
    TraitVisibilityCategory getVisibilityCategory() const { return visibilityCategory; }

    static const char* getModifierListKey(ModifierList list);
    static const char* getAreaListKey(AreaList list);

private:
    bool affectsResources = false;
    bool alwaysColored = false;
    bool alwaysVisible = false;
    TraitCategory category = TraitCategory::None;
    std::array<std::unique_ptr<Modifiers>, modifierListCount> modifierLists;
    std::array<std::unique_ptr<Areas>, areaListCount> areaLists;
    std::int32_t rankMax = 0;
    bool stacking = false;
    std::unique_ptr<Conditions> targetConditions;
    TraitVisibilityCategory visibilityCategory = TraitVisibilityCategory::Unit;
};

} // namespace brennix::world
