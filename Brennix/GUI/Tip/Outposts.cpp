#include "Brennix/GUI/Tip/Outposts.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Unit/Unit.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

const bw::Tile* Outposts::findTile(const bw::Unit* unit) const
{
    if (unit == nullptr || !isOwnUnit(*unit) || unit->isImmobile() || !isShown(4)) {
        return nullptr;
    }
    const bw::Player& player = unit->getPlayer();
    for (const bw::Tile* tile : getTilesInSight(*unit)) {
        if (player.isVisible(*tile) && tile->getFeatureByCategory(bw::FeatureCategory::Resource) != nullptr) {
            return tile;
        }
    }
    return nullptr;
}

const bw::Tile* Outposts::getTargetTile(const world::SelectionController& selection) const
{
    return findTile(selection.getSelectedUnit());
}

bool Outposts::isApplicableToUnit(const bw::Unit& unit) const
{
    return findTile(&unit) != nullptr;
}

} // namespace brennix::gui::tip
