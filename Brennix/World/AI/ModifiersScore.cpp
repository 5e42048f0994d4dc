#include "Brennix/World/AI/ModifiersScore.h"

#include "Brennix/World/AI/Strategy.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/AttributeKind.h"

#include <algorithm>
#include <array>
#include <optional>

namespace brennix::world::ai {

namespace {

struct Category {
    // The strategy's weight number (1 is the building-slot weight, which no kind scores).
    std::size_t weight;
    AttributeKind score;
    std::optional<AttributeKind> tileYield;
};

constexpr std::array<Category, 24> categories{{
    {2, AttributeKind::IncreaseAircraftScore, std::nullopt},
    {3, AttributeKind::IncreaseAircraftProductionScore, AttributeKind::Production},
    {4, AttributeKind::IncreaseBiomassScore, AttributeKind::Biomass},
    {5, AttributeKind::IncreaseCitiesScore, std::nullopt},
    {6, AttributeKind::IncreaseColonizersScore, std::nullopt},
    {7, AttributeKind::IncreaseColonizersProductionScore, AttributeKind::Production},
    {8, AttributeKind::IncreaseConstructionScore, AttributeKind::Production},
    {9, AttributeKind::IncreaseEnergyScore, AttributeKind::Energy},
    {10, AttributeKind::IncreaseFoodScore, AttributeKind::Food},
    {11, AttributeKind::IncreaseHeroesScore, std::nullopt},
    {12, AttributeKind::IncreaseHeroesProductionScore, AttributeKind::Production},
    {13, AttributeKind::IncreaseInfantryScore, std::nullopt},
    {14, AttributeKind::IncreaseInfantryProductionScore, AttributeKind::Production},
    {15, AttributeKind::IncreaseInfluenceRadiusScore, std::nullopt},
    {16, AttributeKind::IncreaseInfluenceScore, AttributeKind::Influence},
    {17, AttributeKind::IncreaseLoyaltyScore, AttributeKind::Loyalty},
    {18, AttributeKind::IncreaseOreScore, AttributeKind::Ore},
    {19, AttributeKind::IncreasePopulationLimitScore, std::nullopt},
    {20, AttributeKind::IncreaseSupportScore, std::nullopt},
    {21, AttributeKind::IncreaseSupportProductionScore, AttributeKind::Production},
    {22, AttributeKind::IncreaseRequisitionsScore, AttributeKind::Requisitions},
    {23, AttributeKind::IncreaseResearchScore, AttributeKind::Research},
    {24, AttributeKind::IncreaseVehiclesScore, std::nullopt},
    {25, AttributeKind::IncreaseVehiclesProductionScore, AttributeKind::Production},
}};

} // namespace

double getModifiersValue(const Modifiers& modifiers, AttributeKind kind)
{
    Attribute value(kind);
    modifiers.modify(value, ModifierParameters::getDefault());
    return value.getValue();
}

ModifiersScore scoreModifiers(const Strategy& strategy, const Modifiers& modifiers, const Tile* tile)
{
    double best = 0.0;
    for (const Category& category : categories) {
        double weight = strategy.getWeight(category.weight);
        if (tile != nullptr && category.tileYield) {
            Attribute yield(*category.tileYield);
            tile->modify(yield);
            weight *= yield.mult;
        }
        best = std::max(best, weight * getModifiersValue(modifiers, category.score));
    }
    return {&modifiers, best};
}

} // namespace brennix::world::ai
