#pragma once

#include "Brennix/World/Unit/ResourceBlocks.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <vector>

namespace brennix::world {
class City;
class Tile;
} // namespace brennix::world

namespace brennix::world::resource {

// A city's ledger: what it yields and consumes per turn by source, its population and its
// progress toward the next person (32 a step). compute runs on a worker of the world's first
// resource pool whenever the player's resources are recomputed; grow runs in the city's turn.
class CityResources : public Resources,
                      public ResourcesFromAdjacentBuildings,
                      public ResourcesFromBuildings,
                      public ResourcesFromCities,
                      public ResourcesFromDestruction,
                      public ResourcesFromDifficulty,
                      public ResourcesFromFeatures,
                      public ResourcesFromLoyalty,
                      public ResourcesFromPopulation,
                      public ResourcesFromShortage,
                      public ResourcesFromTiles,
                      public ResourcesFromUnits,
                      public ResourcesFromUtopia,
                      public ferun::core::Serializable {
public:
    static constexpr double growthPerStep = 32.0;

    explicit CityResources(City& city) : city(city) {}
    CityResources(const CityResources&) = delete;
    CityResources& operator=(const CityResources&) = delete;
    ~CityResources() override;

    // Rebuilds every block, the headquarters' condition, the loyalty factor and the resource
    // feature tiles. Asserts the headquarters unit (and building where a step needs it).
    void compute();
    // The turn's growth step on the main thread.
    void grow();
    // Turns until the population changes; 99 when it does not grow or shrink.
    std::int64_t getTurnsToGrow() const;
    void reset();

    // The headquarters unit's hitpoints over its maximum, minus 1: 0 unharmed, -1 dead. A
    // maximum of 0 or any other value that is not finite counts as unharmed.
    double getDestruction() const { return destruction; }
    double getGrowthProgress() const { return growthProgress; }
    void setGrowthProgress(double next) { growthProgress = next; }
    double getLoyaltyFactor() const { return loyaltyFactor; }
    std::uint32_t getPopulation() const { return population; }
    void setPopulation(std::uint32_t next) { population = next; }
    const std::vector<Tile*>& getResourceFeatureTiles() const { return resourceFeatureTiles; }

    // The population as one byte (above 255 travels as 255, with a warning) and the progress.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

private:
    City& city;
    double destruction = 0.0;
    double growthProgress = 0.0;
    double loyaltyFactor = 1.0;
    std::uint32_t population = 1;
    std::vector<Tile*> resourceFeatureTiles;
};

} // namespace brennix::world::resource
