#include "Brennix/Scene/CityEffects.h"

#include "Brennix/Scene/Effect/Cast.h"
#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/City/CityTactic.h"
#include "Brennix/World/Action/City/IthmereiArrivals.h"
#include "Brennix/World/Action/City/Rite.h"
#include "Brennix/World/Action/City/RiteOfBlood.h"
#include "Brennix/World/Action/City/RiteOfChange.h"
#include "Brennix/World/Action/City/RiteOfPestilence.h"
#include "Brennix/World/Action/City/RiteOfUnholyPleasure.h"
#include "Brennix/World/Action/City/TranscendentBliss.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Scene/Scene.h"

#include <memory>

namespace brennix::scene {

CityEffects::CityEffects(unit::UnitScene& scene) : scene(scene)
{
    scene.getWorld().getCityManager().getListeners().add(*this);
}

CityEffects::~CityEffects() = default;

void CityEffects::onMessage(const world::CityOrderBegunMessage& message)
{
    message.getEntity().getCurrentOrder().getAction().accept(*this);
}

void CityEffects::cast(const world::action::CityTactic& action, const char* system, const char* emitter)
{
    ferun::scene::Scene& components = scene.getComponentScene();
    ferun::core::Blueprint* emitterBlueprint = effect::EffectBlueprints::find(components, emitter);
    ferun::core::Blueprint* systemBlueprint = effect::EffectBlueprints::find(components, system);
    const world::Tile* tile = action.getCity().findTile();
    // The city's garrison may have left or died: the rite shows on nobody.
    if (tile == nullptr || tile->getUnit() == nullptr) {
        return;
    }
    components.addToDeletionQueue(
        std::make_unique<effect::Cast>(scene, *tile, systemBlueprint, emitterBlueprint, nullptr, nullptr));
}

void CityEffects::animateAction(const world::action::IthmereiArrivals& action)
{
    cast(action, "Effects/TranscendentBliss", "Effects/TranscendentBlissEmitter");
}

void CityEffects::animateAction(const world::action::TranscendentBliss& action)
{
    cast(action, "Effects/TranscendentBliss", "Effects/TranscendentBlissEmitter");
}

void CityEffects::animateAction(const world::action::Rite& action)
{
    cast(action, "Effects/InfernalPower", "Effects/InfernalPowerEmitter");
}

void CityEffects::animateAction(const world::action::RiteOfBlood& action)
{
    animateAction(static_cast<const world::action::Rite&>(action));
}

void CityEffects::animateAction(const world::action::RiteOfChange& action)
{
    animateAction(static_cast<const world::action::Rite&>(action));
}

void CityEffects::animateAction(const world::action::RiteOfPestilence& action)
{
    animateAction(static_cast<const world::action::Rite&>(action));
}

void CityEffects::animateAction(const world::action::RiteOfUnholyPleasure& action)
{
    animateAction(static_cast<const world::action::Rite&>(action));
}

} // namespace brennix::scene
