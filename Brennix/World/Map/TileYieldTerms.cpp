#include "Brennix/World/Map/TileYieldTerms.h"

#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/StrategyReadings.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Brennix/World/Type/Attribute/AttributeSet.h"
#include "Brennix/World/Type/Faction/Faction.h"

#include <span>

namespace brennix::world {

namespace {

constexpr std::array<AttributeKind, TileYieldTerms::kindCount> yieldKinds{
    AttributeKind::Energy,     AttributeKind::Food,         AttributeKind::Influence, AttributeKind::Loyalty,
    AttributeKind::Ore,        AttributeKind::Production,   AttributeKind::Requisitions, AttributeKind::Research,
};

} // namespace

bool TileYieldTerms::isShared(const Tile& tile)
{
    return tile.isFoldShared(AttributeSet(std::span<const AttributeKind>(yieldKinds.data(), yieldKinds.size())));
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

TileYieldTerms::Weighing TileYieldTerms::getWeighing(const Player& player)
{
    const Faction& faction = factionOf(player);
    const StrategyReadings& strategy = strategyReadingsOf(player);
    const bool used[kindCount] = {
        faction.usesEnergy(), faction.usesFood(),         faction.usesInfluence(), faction.usesLoyalty(),
        faction.usesOre(),    faction.usesProduction(),   faction.usesRequisitions(), faction.usesResearch(),
    };
    Weighing weighing;
    weighing.weights = {
        strategy.getWeight(9),  strategy.getWeight(10), strategy.getWeight(16), strategy.getWeight(17),
        strategy.getWeight(18), 0.5,                    strategy.getWeight(22), strategy.getWeight(23),
    };
    for (std::size_t place = 0; place < kindCount; ++place) {
        weighing.used |= used[place] ? 1u << place : 0u;
    }
    return weighing;
}

double TileYieldTerms::getYield(const Weighing& weighing, bool deposit, bool wireWeed) const
{
    if (weighing.used == 0) {
        return 0.0;
    }
    const double depositFactor = deposit ? 2.0 : 1.0;
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t place = 0; place < kindCount; ++place) {
        if ((weighing.used & (1u << place)) != 0) {
            sum += weighing.weights[place] * depositFactor * multipliers[place];
            ++count;
        }
    }
    if (wireWeed) {
        sum *= 0.5;
    }
    return sum / static_cast<double>(count);
}

} // namespace brennix::world
