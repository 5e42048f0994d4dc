#pragma once

#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Condition/ValueCondition.h"

namespace brennix::world {

class BuildingType;

// The "building" group: tests a building. Every subject reaches its children unconverted.
class BuildingConditions : public Conditions {
public:
    using Conditions::Conditions;

    void deserializeNode(const Node& node) override;

    // Holds for a building of the type.
    class TypeCondition : public Condition {
    public:
        using Condition::Condition;

        void deserializeNode(const Node& node) override;
        bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const override;

        // Asserts "buildingType".
        const BuildingType& getBuildingType() const;

    private:
        const BuildingType* buildingType = nullptr;
    };

    // Compares what the building's type yields of kind A, evaluated on the type alone: the
    // building's own modifiers, traits and city play no part.
    template <typename A>
    class YieldCondition : public ValueCondition {
    public:
        using ValueCondition::ValueCondition;

        bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    using EnergyCondition = YieldCondition<attribute::Energy>;
    using FoodCondition = YieldCondition<attribute::Food>;
    using GrowthCondition = YieldCondition<attribute::Growth>;
    using LoyaltyCondition = YieldCondition<attribute::Loyalty>;
    using OreCondition = YieldCondition<attribute::Ore>;
    using PopulationLimitCondition = YieldCondition<attribute::PopulationLimit>;
    using ProductionCondition = YieldCondition<attribute::Production>;
    using RequisitionsCondition = YieldCondition<attribute::Requisitions>;
    using ResearchCondition = YieldCondition<attribute::Research>;
};

} // namespace brennix::world
