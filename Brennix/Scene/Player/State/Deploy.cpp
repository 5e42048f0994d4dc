#include "Brennix/Scene/Player/State/Deploy.h"

#include "Brennix/Scene/Effect/DropPodLanding.h"
#include "Brennix/Scene/Player/Player.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Ferun/Scene/Scene.h"

#include <memory>

namespace brennix::scene::player::state {

void Deploy::begin()
{
    targetTile = &State::getTargetTile();
    unit::UnitScene& scene = getScene();
    scene.getComponentScene().addToDeletionQueue(
        std::make_unique<effect::DropPodLanding>(scene, *targetTile, player.getPlayer()));
    beginSounds();
}

void Deploy::end()
{
    // A begin that failed placed nothing to settle.
    if (targetTile != nullptr) {
        placeSystem("Effects/CircularDust", *targetTile, getGroundPoint(*targetTile));
    }
}

} // namespace brennix::scene::player::state
