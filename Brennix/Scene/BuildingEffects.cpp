#include "Brennix/Scene/BuildingEffects.h"

#include "Brennix/Scene/Effect/ReclaimUnit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/Scene.h"

#include <memory>

namespace brennix::scene {

BuildingEffects::BuildingEffects(unit::UnitScene& scene) : scene(scene)
{
    scene.getWorld().getBuildingGroupManager().getListeners().add(*this);
}

BuildingEffects::~BuildingEffects() = default;

void BuildingEffects::onMessage(const world::BuildingGroupOrderExecutedMessage& message)
{
    const world::Order& order = message.getOrder();
    world::action::Action& action = order.getAction();
    targetTile = order.target;
    action.accept(*this);
}

void BuildingEffects::animateAction(const world::action::ReclaimUnit& action)
{
    static_cast<void>(action);
    FERUN_ASSERT(targetTile);
    scene.getComponentScene().addToDeletionQueue(std::make_unique<effect::ReclaimUnit>(scene, *targetTile));
}

} // namespace brennix::scene
