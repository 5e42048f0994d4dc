#include "Brennix/GUI/Tip/Artefacts.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Unit.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

const bw::Tile* Artefacts::findTile(const bw::Unit* unit) const
{
    if (unit == nullptr || !isOwnUnit(*unit)) {
        return nullptr;
    }
    if (unit->getType().isArtefact()) {
        return unit->findTile();
    }
    const bw::Player& player = unit->getPlayer();
    for (const bw::Tile* tile : getTilesInSight(*unit)) {
        const bw::Unit* other = tile->getUnit();
        if (player.isVisible(*tile) && other != nullptr && other->getType().isArtefact()) {
            return tile;
        }
    }
    return nullptr;
}

const bw::Tile* Artefacts::getTargetTile(const world::SelectionController& selection) const
{
    return findTile(selection.getSelectedUnit());
}

bool Artefacts::isApplicableToUnit(const bw::Unit& unit) const
{
    return findTile(&unit) != nullptr;
}

} // namespace brennix::gui::tip
