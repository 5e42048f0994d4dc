#include "Brennix/Scene/Unit/State/Cast.h"

#include "Brennix/Scene/Effect/Cast.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/Scene.h"

#include <memory>
#include <utility>

namespace brennix::scene::unit::state {

Cast::Cast(Unit& unit, const world::action::Action& action, ferun::core::Blueprint* effectBlueprint,
           ferun::core::Blueprint* emitterBlueprint, ferun::core::Blueprint* secondaryBlueprint,
           ferun::core::Blueprint* secondaryEmitterBlueprint)
    : State(unit, action),
      effectBlueprint(effectBlueprint),
      emitterBlueprint(emitterBlueprint),
      secondaryBlueprint(secondaryBlueprint),
      secondaryEmitterBlueprint(secondaryEmitterBlueprint)
{
}

void Cast::begin()
{
    State::begin();
    // One effect a tile, not one a member.
    if (!isFirstActingMember()) {
        return;
    }
    FERUN_ASSERT(!secondaryBlueprint || secondaryEmitterBlueprint);
    ferun::scene::Scene& components = unit.getUnitScene().getComponentScene();
    for (const world::Tile* tile : action.getAffectedTiles()) {
        if (tile->getUnit() == nullptr) {
            continue;
        }
        components.addToDeletionQueue(std::make_unique<brennix::scene::effect::Cast>(
            unit.getUnitScene(), *tile, effectBlueprint, emitterBlueprint, secondaryBlueprint, secondaryEmitterBlueprint));
    }
}

ValmistrelCast::ValmistrelCast(Unit& unit, const world::action::Action& action, ferun::core::Blueprint* effectBlueprint,
                               ferun::core::Blueprint* emitterBlueprint, std::string friendSoundName,
                               std::string enemySoundName)
    : Cast(unit, action, effectBlueprint, emitterBlueprint, nullptr, nullptr),
      enemySoundName(std::move(enemySoundName)),
      friendSoundName(std::move(friendSoundName))
{
}

std::string ValmistrelCast::getSoundName() const
{
    const world::Unit& caster = unit.getUnit();
    const world::Tile* target = caster.getCurrentOrder().target;
    const world::Unit* other = target != nullptr ? target->getUnit() : nullptr;
    if (other != nullptr && caster.getPlayer().isEnemy(other->getPlayer())) {
        return enemySoundName;
    }
    return friendSoundName;
}

} // namespace brennix::scene::unit::state
