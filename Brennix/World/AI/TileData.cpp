#include "Brennix/World/AI/TileData.h"

#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::ai {

double TileData::getStagingValue(const Unit& unit) const
{
    if (!synapseLinked && unit.hasInstinctiveBehaviour()) {
        return 0.0;
    }
    return stagingValue;
}

bool TileData::isClaimed(const Unit& unit) const { return claimant != noClaimant && claimant != unit.getID(); }

} // namespace brennix::world::ai
