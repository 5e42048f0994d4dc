#include "Brennix/Scene/Unit/State/GroupAbility.h"

#include "Brennix/Scene/Effect/HealUnit.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Scene/Scene.h"

#include <memory>

namespace brennix::scene::unit::state {

void HealOther::begin()
{
    State::begin();
    if (!isFirstActingMember()) {
        return;
    }
    const world::Tile& target = getTargetTile();
    // The unit healed may have died meanwhile.
    if (target.getUnit() == nullptr) {
        return;
    }
    unit.getUnitScene().getComponentScene().addToDeletionQueue(
        std::make_unique<brennix::scene::effect::HealUnit>(unit.getUnitScene(), target));
}

} // namespace brennix::scene::unit::state
