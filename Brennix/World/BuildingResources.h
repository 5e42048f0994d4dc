#pragma once

#include "Brennix/World/ResourceBlocks.h"

namespace brennix::world {
class Building;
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
    // An active building yields its attributes less its upkeep (Buildings); a harmed
    // headquarters takes its share of the positive yields (Destruction); a resource its player
    // runs short of lowers the outputs of a building that consumes it (Shortage). Inactive
    // buildings yield nothing. Marks the building updated.
    void update();

private:
    Building& building;
};

} // namespace brennix::world::resource
