#pragma once

#include "Brennix/World/Type/Conditions.h"

namespace brennix::world {

class BuildingType;

// The "city" group: tests a city. A building arrives as its city, a unit as the city it
// belongs to (none: false).
class CityConditions : public Conditions {
public:
    using Conditions::Conditions;

    void deserializeNode(const Node& node) override;

    using Conditions::matchesCity;
    bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;

    // Holds for a city with a building of the type.
    class BuildingCondition : public Condition {
    public:
        using Condition::Condition;

        void deserializeNode(const Node& node) override;
        bool matchesCity(const CityConditionParameters& parameters, const Player* askingPlayer) const override;

        // Asserts "buildingType".
        const BuildingType& getBuildingType() const;

    private:
        const BuildingType* buildingType = nullptr;
    };
};

} // namespace brennix::world
