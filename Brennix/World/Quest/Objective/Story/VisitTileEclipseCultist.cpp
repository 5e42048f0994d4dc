#include "Brennix/World/Quest/Objective/Story/VisitTileEclipseCultist.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Condition/TileSelector.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

// Around one centre, on free land without wire weed.
class VisitTileEclipseCultist::TileSelector : public ProximityTileSelector {
public:
    using ProximityTileSelector::ProximityTileSelector;

    bool isExcluded(const Tile& tile) const override
    {
        return !isTargetGround(tile) || tile.getUnit() != nullptr ||
               tile.getFeatureByCategory(FeatureCategory::WireWeed) != nullptr;
    }
};

void VisitTileEclipseCultist::start()
{
    setTurnsLeft(getKindData().turns);
    Unit& marked = getWorld().getUnitManager().getByToken(getPlayer().getToken() + "Morthavelsir");
    TileSelector selector(getWorld(), {&marked.getTile()});
    selector.initialize();
    for (std::uint32_t index = 0; index < getKindData().count; ++index) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        getMutableTargetTiles().push_back(tile);
    }
    Objective::start();
}

void VisitTileEclipseCultist::onVisit(Unit& unit) { unit.kill(false, true); }

} // namespace brennix::world::quest::objective
