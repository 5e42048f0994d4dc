#pragma once

#include "Brennix/World/Unit/ResourceBlocks.h"

#include <cstdint>
#include <string>

namespace brennix::world {
class BuildingGroup;
}

namespace brennix::world::resource {

// What a building group yields per turn, by source: the sum of its buildings' records, and the
// share its city's loyalty adds to or takes from its positive outputs. Filled by compute on a
// worker of the world's second resource pool, then applyLoyalty on its city's job.
class BuildingGroupResources : public Resources,
                               public ResourcesFromAdjacentBuildings,
                               public ResourcesFromBuildings,
                               public ResourcesFromDestruction,
                               public ResourcesFromFeatures,
                               public ResourcesFromLoyalty,
                               public ResourcesFromShortage {
public:
    explicit BuildingGroupResources(BuildingGroup& group) : group(group) {}
    BuildingGroupResources(const BuildingGroupResources&) = delete;
    BuildingGroupResources& operator=(const BuildingGroupResources&) = delete;

    void reset();
    // Recomputes each building's record on this worker and adds them up; marks the group updated.
    // The city's population requirement is the one its job worked out just before, unchanged
    // since: every supply-scaled yield of every building asks for it.
    void compute(std::uint32_t cityPopulationRequired);
    // With the city's loyalty factor: (factor - 1) x each positive output goes to Loyalty and
    // the totals, the group's and its city's.
    void applyLoyalty();

    // The row of the city screen: each resource's icon and rounded total, each with the hint
    // of its sources; resources the faction runs short of lead with a red mark.
    std::string getSummary() const;

    BuildingGroup& getGroup() const { return group; }

private:
    template <typename Q>
    std::string getEntry(const std::string& name, const char* firstLineKey) const;
    template <typename Q>
    std::string getEntryWithShortage(const std::string& name, double factor, std::string& shortageLines) const;

    BuildingGroup& group;
};

} // namespace brennix::world::resource
