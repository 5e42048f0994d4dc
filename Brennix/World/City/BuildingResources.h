#pragma once

#include "Brennix/World/Unit/ResourceBlocks.h"

#include <cstdint>

namespace brennix::world {
class Building;
class City;
}

namespace brennix::world::resource {

// What one building yields per turn, by source. Filled by update, which the building group's
// resource job runs on a worker; between runs it keeps its last values.
class BuildingResources : public Resources,
                          public ResourcesFromAdjacentBuildings,
                          public ResourcesFromBuildings,
                          public ResourcesFromDestruction,
                          public ResourcesFromFeatures,
                          public ResourcesFromShortage {
public:
    explicit BuildingResources(Building& building) : building(building) {}
    BuildingResources(const BuildingResources&) = delete;
    BuildingResources& operator=(const BuildingResources&) = delete;

    void reset();
    // An active building yields its attributes less its upkeep (Buildings); for a faction of
    // monolithic buildings, the constructed buildings of its city next to it and the buildings
    // on its own tile add to its positive yields (AdjacentBuildings); the resource features of
    // its tile and its city raise them (Features); a harmed headquarters takes its share of the
    // positive yields (Destruction); a resource its player runs short of lowers them all
    // (Shortage). Inactive buildings yield nothing. Marks the building updated. Runs on a worker
    // while the world rests: it writes only this record and the building's flag.
    void update();

    // The monolithic term and the count of adjacent constructed buildings of the last update.
    double getMonolithicFactor() const { return monolithicFactor; }
    std::uint32_t getAdjacentBuildings() const { return adjacentBuildings; }

private:
    void computeNeighbourhood(const City* city);

    double monolithicFactor = 0.0;
    std::uint32_t adjacentBuildings = 0;
    Building& building;
};

} // namespace brennix::world::resource
