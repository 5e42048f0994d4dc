#pragma once

#include "Brennix/World/Quest/Objective/City/ConstructBuilding.h"

namespace brennix::world::quest::objective {

// "count" constructed buildings of the type stand on one tile of the player's: the count is the
// largest number found on one tile (whoever owns them), taken whenever a building of the player
// is there or completes there. It never goes down, not even when buildings are removed.
class ConstructBuildingOnSameTile : public ConstructBuilding {
public:
    using ConstructBuilding::ConstructBuilding;

protected:
    void count(const Building& building) override;
};

} // namespace brennix::world::quest::objective
