#include "Brennix/GUI/Tip/RuinsOfTesk.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

const bw::Tile* RuinsOfTesk::findTile(const bw::Unit* unit) const
{
    if (unit == nullptr || !isOwnUnit(*unit) || !isShown(4)) {
        return nullptr;
    }
    const bw::Player& player = unit->getPlayer();
    for (const bw::Tile* tile : getTilesInSight(*unit)) {
        if (player.isVisible(*tile) && tile->isExplorable()) {
            return tile;
        }
    }
    return nullptr;
}

const bw::Tile* RuinsOfTesk::getTargetTile(const world::SelectionController& selection) const
{
    return findTile(selection.getSelectedUnit());
}

bool RuinsOfTesk::isApplicableToUnit(const bw::Unit& unit) const
{
    return findTile(&unit) != nullptr;
}

} // namespace brennix::gui::tip
