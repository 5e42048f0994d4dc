#include "Brennix/GUI/Tip/Overwatch.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

bool Overwatch::isApplicable() const
{
    const bw::World& world = getWorld();
    const bw::Player* player = world.findControlledPlayer();
    if (player == nullptr) {
        return false;
    }
    // A unit is on overwatch while its overwatch action is switched on.
    for (const bw::Unit* unit : world.getUnitManager().getAll()) {
        if (unit == nullptr || unit->findTile() == nullptr || !player->isVisible(*unit->findTile())) {
            continue;
        }
        const bw::action::Action* overwatch = unit->getActions().getOverwatch();
        if (overwatch != nullptr && overwatch->isEnabled()) {
            return true;
        }
    }
    return false;
}

} // namespace brennix::gui::tip
