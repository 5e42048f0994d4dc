#include "Brennix/World/Quest/Objective/Story/ConstructBuildingOnSameTile.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/Map/Tile.h"

namespace brennix::world::quest::objective {

void ConstructBuildingOnSameTile::count(const Building& building)
{
    const Tile* tile = building.getTile();
    if (tile == nullptr) {
        return;
    }
    std::uint32_t onTile = 0;
    for (const Building* standing : tile->getBuildings()) {
        if (standing != nullptr && standing->isConstructed() && standing->findType() == getKindData().buildingType) {
            ++onTile;
        }
    }
    if (getProgress() >= onTile) {
        return;
    }
    setProgress(onTile);
    if (!completeIfReached()) {
        setUpdated();
    }
}

} // namespace brennix::world::quest::objective
