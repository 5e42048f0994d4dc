#include "Brennix/Scene/Player/State/Cast.h"

#include "Brennix/Scene/Effect/Cast.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Scene/Scene.h"

#include <memory>

namespace brennix::scene::player::state {

Cast::Cast(Player& player, const world::action::Action& action, ferun::core::Blueprint* systemBlueprint,
           ferun::core::Blueprint* emitterBlueprint, ferun::core::Blueprint* secondSystemBlueprint,
           ferun::core::Blueprint* secondEmitterBlueprint)
    : State(player, action),
      systemBlueprint(systemBlueprint),
      emitterBlueprint(emitterBlueprint),
      secondSystemBlueprint(secondSystemBlueprint),
      secondEmitterBlueprint(secondEmitterBlueprint)
{
}

void Cast::begin()
{
    beginSounds();
    unit::UnitScene& scene = getScene();
    ferun::scene::Scene& components = scene.getComponentScene();
    // The second system needs an emitter to come from: without one it is left out.
    ferun::core::Blueprint* second = secondEmitterBlueprint != nullptr ? secondSystemBlueprint : nullptr;
    for (const world::Tile* tile : action.getAffectedTiles()) {
        // The unit may have died or left since the world chose the tile.
        if (tile->getUnit() == nullptr) {
            continue;
        }
        components.addToDeletionQueue(std::make_unique<effect::Cast>(scene, *tile, systemBlueprint, emitterBlueprint,
                                                                     second, secondEmitterBlueprint));
    }
}

} // namespace brennix::scene::player::state
