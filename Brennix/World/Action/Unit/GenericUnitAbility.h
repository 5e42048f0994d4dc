#pragma once

#include "Brennix/World/Action/Unit/UnitAbilityKinds.h"
#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::ai {
class PlayerStrategy;
struct TileData;
} // namespace brennix::world::ai

namespace brennix::world::action {

// The base of the data-driven unit abilities. A passive ability keeps an aura: the areas of its
// first begin target act around its unit, renewed by taking off every trait the ability made and
// applying them again. An active one applies its begin targets' areas when it begins and its end
// targets' areas when it ends, and every actor an area reaches hears of it.
class GenericUnitAbility : public UnitAction {
public:
    explicit GenericUnitAbility(World& world);

    void applyUnitModifiers() override;
    void applyTileModifiers() override;
    void removeUnitModifiers() override;
    void removeTileModifiers() override;
    // The begin targets' areas act, then the unit pays.
    void begin() override;
    // The unit's own tile when none is given.
    bool canBegin(const Tile* target) const override;
    // The end targets' areas; a fight the ability caused is finished; the order ends unless the
    // unit is already disappearing.
    void end() override;
    // Only an artefact waits for orders because of an ability.
    bool isAvailable() const override;
    // Range, sight, melee reach, line of sight and conditions of the first begin target.
    bool isValid(const Tile* target) const override;
    // The affected actor's player is told (UnitUsedActionOnNotification).
    void onAffected(Actor& actor) override;
    // Switching the ability renews its aura at once.
    void setEnabled(bool next) override;

    void applyTargetAreas(const std::vector<std::unique_ptr<Target>>& targets);

    // The unit's own tile, or, for an ability with a chosen target, every valid tile of its
    // range, nearest first.
    void addOrders(ai::OrderAgent& agent) override;

    // The measures the computer players' scores of the abilities are made of. They read the
    // acting player's strategy records and the world only, so workers may call them at once.
    // 1 when the strategy sees enemy strength on or around the tile, else 0.
    double getEnemyThreatScore(const Tile& tile) const;
    // 1/6 for each neighbour with an enemy unit that is no artefact, on a tile the strategy does
    // not rule out for attacks.
    double getEnemyNeighborsScore(const Tile& tile) const;
    // 1/6 for each neighbour with an allied unit; with damagedOnly, only those below their
    // maximum hitpoints.
    double getAlliedNeighborsScore(const Tile& tile, bool damagedOnly) const;
    // 1 - h / threshold below the threshold, with h the share of hitpoints the unit on the tile
    // has left; 0 at or above it and for a tile without a unit. Asserts a positive threshold.
    double getHealingScore(const Tile& tile, double hitpointsNormalizedThreshold) const;

protected:
    const ai::PlayerStrategy& getStrategy() const;
    // The acting player's record of the tile; asserts "tile.getID() < tileData.size()".
    const ai::TileData& getTileData(const Tile& tile) const;
    // The enemy strength the strategy sees on and around the tile.
    double getThreat(const Tile& tile) const;
    // The unit's current attack becomes its weapon of the type alone (none when it has none).
    static void attackWithOnly(Unit& unit, const std::string& weaponType);

private:
    // The aura acts on an authoritative world outside previews, for a passive ability only.
    bool keepsAura() const;
};

// The table's abilities whose behaviour is their data: a computer player never picks one of the
// form Data; the others' worth is their own (AI/UnitAbilityScores.cpp).
#define BRENNIX_DATA_UNIT_ABILITY_CLASS(Name)                                                                          \
    class Name : public GenericUnitAbility {                                                                           \
    public:                                                                                                            \
        using GenericUnitAbility::GenericUnitAbility;                                                                  \
    };
#define BRENNIX_SCORED_UNIT_ABILITY_CLASS(Name)                                                                        \
    class Name : public GenericUnitAbility {                                                                           \
    public:                                                                                                            \
        using GenericUnitAbility::GenericUnitAbility;                                                                  \
        double getScore(const Tile* targetTile) const override;                                                        \
    };
#define BRENNIX_GENERIC_UNIT_ABILITY_KIND(Class, key, Form, ...)                                                       \
    BRENNIX_UNIT_ABILITY_CLASS(Form, BRENNIX_DATA_UNIT_ABILITY_CLASS, BRENNIX_SCORED_UNIT_ABILITY_CLASS,               \
                               BRENNIX_NO_ACTION_KIND_CLASS, BRENNIX_NO_ACTION_KIND_CLASS)                             \
    (Class)
BRENNIX_UNIT_ABILITY_KINDS(BRENNIX_GENERIC_UNIT_ABILITY_KIND)
#undef BRENNIX_GENERIC_UNIT_ABILITY_KIND
#undef BRENNIX_SCORED_UNIT_ABILITY_CLASS
#undef BRENNIX_DATA_UNIT_ABILITY_CLASS

// Takes the biomass a tile gives up for influence: any tile in range, seen or not, whatever
// stands on it, but never an edge tile.
class ConsumeTile : public GenericUnitAbility {
public:
    using GenericUnitAbility::GenericUnitAbility;

    // Asserts "targetTile"; the range and conditions of the first begin target decide.
    bool isValid(const Tile* targetTile) const override;
    double getScore(const Tile* targetTile) const override;
};

// Overrides a creature's instinct; its influence cost follows the creature's worth, whatever the
// game's pace or the player's cities.
class InstinctiveBehaviourOverride : public GenericUnitAbility {
public:
    using GenericUnitAbility::GenericUnitAbility;

    // 12 times the worth of the unit's type, changed by the ability's own modifiers.
    double getInfluenceCost(const ModifierParameters& parameters) const override;
    double getScore(const Tile* targetTile) const override;
};

// Fires the unit's "LumenboreLance" alone while the order runs.
class LinkedFire : public GenericUnitAbility {
public:
    using GenericUnitAbility::GenericUnitAbility;

    void begin() override;
    void end() override;
};

// Fires the unit's "Varnlock" alone while the order runs.
class SummaryExecution : public GenericUnitAbility {
public:
    using GenericUnitAbility::GenericUnitAbility;

    void begin() override;
    void end() override;
};

} // namespace brennix::world::action
