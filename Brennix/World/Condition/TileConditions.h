#pragma once

#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Condition/ValueCondition.h"

namespace brennix::world {

class FeatureType;

// The "tile" group: tests a map tile. A building, an encounter's unit, a unit and a weapon's
// unit arrive as their tile; asked about a player the group holds without asking its children.
// Its leaves answer only tiles; A below is the asking player.
class TileConditions : public Conditions {
public:
    using Conditions::Conditions;

    void deserializeNode(const Node& node) override;

    using Conditions::matchesTile;
    bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const override;

    // The tile belongs to a city of A.
    class AffiliatedCityCondition : public Condition {
    public:
        using Condition::Condition;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // Compares the building slots the tile offers A minus those its buildings take, at least 0.
    class BuildingSlotsRemainingCondition : public ValueCondition {
    public:
        using ValueCondition::ValueCondition;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // Some feature on the tile can still be explored.
    class ExplorableCondition : public Condition {
    public:
        using Condition::Condition;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // The tile carries (NoFeatureCondition: carries no) feature of the type.
    class FeatureCondition : public Condition {
    public:
        using Condition::Condition;
        void deserializeNode(const Node& node) override;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
        // Asserts "featureType".
        const FeatureType& getFeatureType() const;

    private:
        const FeatureType* featureType = nullptr;
    };

    class NoFeatureCondition : public Condition {
    public:
        using Condition::Condition;
        void deserializeNode(const Node& node) override;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
        // Asserts "featureType".
        const FeatureType& getFeatureType() const;

    private:
        const FeatureType* featureType = nullptr;
    };

    // The tile carries (NoFeatureCategoryCondition: carries no) feature of the category.
    class FeatureCategoryCondition : public Condition {
    public:
        using Condition::Condition;
        void deserializeNode(const Node& node) override;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;

    private:
        FeatureCategory category{};
    };

    class NoFeatureCategoryCondition : public Condition {
    public:
        using Condition::Condition;
        void deserializeNode(const Node& node) override;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;

    private:
        FeatureCategory category{};
    };

    // Compares the tile's Food under its own parameters.
    class FoodCondition : public ValueCondition {
    public:
        using ValueCondition::ValueCondition;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // The tile's level is 2 or more.
    class LandCondition : public Condition {
    public:
        using Condition::Condition;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // A is set and the tile's city, if any, is not an enemy's.
    class NoEnemyCityCondition : public Condition {
    public:
        using Condition::Condition;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // A is set and the tile's outpost, if any, is not an enemy's.
    class NoEnemyPlayerCondition : public Condition {
    public:
        using Condition::Condition;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // No unit stands on the tile, or A is set and the unit is not an enemy's.
    class NoEnemyUnitCondition : public Condition {
    public:
        using Condition::Condition;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // No unit stands on the tile.
    class NoUnitCondition : public Condition {
    public:
        using Condition::Condition;
        bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    };
};

} // namespace brennix::world
