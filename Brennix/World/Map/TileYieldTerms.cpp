#include "Brennix/World/Map/TileYieldTerms.h"

#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/StrategyReadings.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/Attribute/AttributeSet.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/Trait/Traits.h"

#include <span>

namespace brennix::world {

namespace {

constexpr std::array<AttributeKind, TileYieldTerms::kindCount> yieldKinds{
    AttributeKind::Energy,     AttributeKind::Food,         AttributeKind::Influence, AttributeKind::Loyalty,
    AttributeKind::Ore,        AttributeKind::Production,   AttributeKind::Requisitions, AttributeKind::Research,
};

// A feature whose own fold (its type's modifiers, then its traits) reads nothing but its type.
bool isFeatureShared(const Feature& feature, const Attribute& yields)
{
    if (!feature.getTraits().isEmpty()) {
        return false;
    }
    const FeatureType* type = feature.findType();
    return type == nullptr || (type->getDefaultModifiers() == nullptr && type->getModifiers().foldsForAnyone(yields));
}

} // namespace

const std::array<AttributeKind, TileYieldTerms::kindCount>& TileYieldTerms::getKinds() { return yieldKinds; }

bool TileYieldTerms::isShared(const Tile& tile)
{
    // The steps of the tile's fold for a yield: a deposit alone, else its features, its traits
    // and the areas of its neighbours' features.
    const AttributeSet yields(std::span<const AttributeKind>(yieldKinds.data(), yieldKinds.size()));
    if (const Feature* deposit = tile.getFeatureByCategory(FeatureCategory::Resource)) {
        return isFeatureShared(*deposit, yields);
    }
    for (const Feature* feature : tile.getFeatures()) {
        if (!isFeatureShared(*feature, yields)) {
            return false;
        }
    }
    if (!tile.getTraits().isEmpty()) {
        return false;
    }
    return tile.hasSharedNeighborAreas(yields);
}

TileYieldTerms::TileYieldTerms(const Tile& tile) : TileYieldTerms(tile, (1u << kindCount) - 1) {}

TileYieldTerms::TileYieldTerms(const Tile& tile, unsigned mask)
{
    multipliers.fill(1.0);
    std::array<AttributeKind, kindCount> kinds{};
    std::array<std::size_t, kindCount> places{};
    std::size_t count = 0;
    for (std::size_t place = 0; place < kindCount; ++place) {
        if ((mask & (1u << place)) != 0) {
            kinds[count] = yieldKinds[place];
            places[count] = place;
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    AttributeSet attributes(std::span<const AttributeKind>(kinds.data(), count));
    tile.modify(attributes);
    for (std::size_t index = 0; index < count; ++index) {
        multipliers[places[index]] = attributes[index].mult;
    }
}

unsigned TileYieldTerms::getUsedKinds(const Player& player)
{
    const Faction& faction = factionOf(player);
    const bool used[kindCount] = {
        faction.usesEnergy(), faction.usesFood(),         faction.usesInfluence(), faction.usesLoyalty(),
        faction.usesOre(),    faction.usesProduction(),   faction.usesRequisitions(), faction.usesResearch(),
    };
    unsigned mask = 0;
    for (std::size_t place = 0; place < kindCount; ++place) {
        mask |= used[place] ? 1u << place : 0u;
    }
    return mask;
}

double TileYieldTerms::getYield(const Player& player, bool deposit, bool wireWeed) const
{
    const unsigned used = getUsedKinds(player);
    if (used == 0) {
        return 0.0;
    }
    const StrategyReadings& strategy = strategyReadingsOf(player);
    const double weights[kindCount] = {
        strategy.getWeight(9),  strategy.getWeight(10), strategy.getWeight(16), strategy.getWeight(17),
        strategy.getWeight(18), 0.5,                    strategy.getWeight(22), strategy.getWeight(23),
    };
    const double depositFactor = deposit ? 2.0 : 1.0;
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t place = 0; place < kindCount; ++place) {
        if ((used & (1u << place)) != 0) {
            sum += weights[place] * depositFactor * multipliers[place];
            ++count;
        }
    }
    if (wireWeed) {
        sum *= 0.5;
    }
    return sum / static_cast<double>(count);
}

} // namespace brennix::world
