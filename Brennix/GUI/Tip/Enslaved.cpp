#include "Brennix/GUI/Tip/Enslaved.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

const bw::Tile* Enslaved::findTile() const
{
    const bw::World& world = getWorld();
    const bw::Player* player = world.findControlledPlayer();
    if (player == nullptr) {
        return nullptr;
    }
    for (const bw::Unit* unit : world.getUnitManager().getAll()) {
        // getOwner asserts the owner: the world holds no unit without one.
        if (unit != nullptr && &unit->getOwner() == player && unit->hasTrait("Enslaved")) {
            return unit->findTile();
        }
    }
    return nullptr;
}

const bw::Tile* Enslaved::getTargetTile(const world::SelectionController&) const
{
    return findTile();
}

bool Enslaved::isApplicable() const
{
    return findTile() != nullptr;
}

} // namespace brennix::gui::tip
