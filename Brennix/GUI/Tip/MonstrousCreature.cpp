#include "Brennix/GUI/Tip/MonstrousCreature.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

const bw::Tile* MonstrousCreature::findTile(const bw::Unit* unit) const
{
    if (unit == nullptr) {
        return nullptr;
    }
    const bw::UnitType* enslaver = getWorld().getUnitTypeManager().find("Neutral/Enslaver");
    const auto isMonstrous = [enslaver](const bw::Unit& other) {
        return other.hasTrait("MonstrousCreature") || (enslaver != nullptr && &other.getType() == enslaver);
    };
    if (!isOwnUnit(*unit)) {
        return isMonstrous(*unit) ? unit->findTile() : nullptr;
    }
    const bw::Player& player = unit->getPlayer();
    for (const bw::Tile* tile : getTilesInSight(*unit)) {
        const bw::Unit* other = tile->getUnit();
        if (player.isVisible(*tile) && other != nullptr && other->getPlayer().isEnemy(player) && isMonstrous(*other)) {
            return tile;
        }
    }
    return nullptr;
}

const bw::Tile* MonstrousCreature::getTargetTile(const world::SelectionController& selection) const
{
    return findTile(selection.getSelectedUnit());
}

bool MonstrousCreature::isApplicableToUnit(const bw::Unit& unit) const
{
    return findTile(&unit) != nullptr;
}

} // namespace brennix::gui::tip
