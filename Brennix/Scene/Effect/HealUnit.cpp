#include "Brennix/Scene/Effect/HealUnit.h"

#include "Brennix/Scene/Unit/Effect/Heal.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Ferun/Scene/Scene.h"

#include <memory>

namespace brennix::scene::effect {

void HealUnit::work(unit::Unit& member)
{
    scene.getComponentScene().addToDeletionQueue(std::make_unique<unit::effect::Heal>(member));
    ++heals;
}

} // namespace brennix::scene::effect
