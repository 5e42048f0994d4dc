#pragma once

namespace brennix::world::resource {

// One per-turn quantity. The twelve quantity classes add nothing but a name, so that a block can
// derive from each once and a source block from just the quantities it keeps.
struct Resource {
    double value = 0.0;
};

struct BiomassPerTurn : Resource {};
struct CityRadius : Resource {};
struct EnergyPerTurn : Resource {};
struct FoodPerTurn : Resource {};
struct GrowthPerTurn : Resource {};
struct InfluencePerTurn : Resource {};
struct Loyalty : Resource {};
struct OrePerTurn : Resource {};
struct PopulationLimit : Resource {};
struct ProductionPerTurn : Resource {};
struct RequisitionsPerTurn : Resource {};
struct ResearchPerTurn : Resource {};

// The quantity Q of a block: get<FoodPerTurn>(fromPopulation).
template <typename Q, typename Block>
double& get(Block& block)
{
    return static_cast<Q&>(block).value;
}
template <typename Q, typename Block>
double get(const Block& block)
{
    return static_cast<const Q&>(block).value;
}

// Calls f(Q{}) for each of the twelve quantities, in their order.
template <typename F>
void forEachQuantity(F&& f)
{
    f(BiomassPerTurn{});
    f(CityRadius{});
    f(EnergyPerTurn{});
    f(FoodPerTurn{});
    f(GrowthPerTurn{});
    f(InfluencePerTurn{});
    f(Loyalty{});
    f(OrePerTurn{});
    f(PopulationLimit{});
    f(ProductionPerTurn{});
    f(RequisitionsPerTurn{});
    f(ResearchPerTurn{});
}

// A block of all twelve quantities.
struct AllResources : BiomassPerTurn,
                      CityRadius,
                      EnergyPerTurn,
                      FoodPerTurn,
                      GrowthPerTurn,
                      InfluencePerTurn,
                      Loyalty,
                      OrePerTurn,
                      PopulationLimit,
                      ProductionPerTurn,
                      RequisitionsPerTurn,
                      ResearchPerTurn {
    AllResources& operator+=(const AllResources& other)
    {
        forEachQuantity([this, &other](auto quantity) {
            using Q = decltype(quantity);
            get<Q>(*this) += get<Q>(other);
        });
        return *this;
    }
    void clear() { *this = AllResources(); }
    bool operator==(const AllResources& other) const
    {
        bool equal = true;
        forEachQuantity([this, &other, &equal](auto quantity) {
            using Q = decltype(quantity);
            equal = equal && get<Q>(*this) == get<Q>(other);
        });
        return equal;
    }
};

// The source blocks: the totals, and what each source adds to them.
struct Resources : AllResources {};
struct ResourcesFromAdjacentBuildings : AllResources {};
struct ResourcesFromBuildings : AllResources {};
struct ResourcesFromCities : Loyalty {};
struct ResourcesFromDestruction : AllResources {};
struct ResourcesFromDifficulty : Loyalty {};
struct ResourcesFromFeatures : AllResources {};
struct ResourcesFromLoyalty : AllResources {};
struct ResourcesFromPopulation : AllResources {};
struct ResourcesFromShortage : AllResources {};
struct ResourcesFromTiles : InfluencePerTurn, Loyalty {};
struct ResourcesFromUnits : AllResources {};
struct ResourcesFromUtopia : AllResources {};

// The block of a record: block<ResourcesFromPopulation>(cityResources).
template <typename Block, typename Record>
Block& block(Record& record)
{
    return static_cast<Block&>(record);
}
template <typename Block, typename Record>
const Block& block(const Record& record)
{
    return static_cast<const Block&>(record);
}

} // namespace brennix::world::resource
