#include "Brennix/Scene/Unit/State/Leap.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

namespace brennix::scene::unit::state {

void TheBoundCoalescent::onQueued()
{
    getStateMachine().setRegroupSuppressed(true);
}

void TheBoundCoalescent::begin()
{
    const world::Unit& worldUnit = unit.getUnit();
    const world::Tile* targetTile = worldUnit.getCurrentOrder().target;
    FERUN_ASSERT(targetTile);
    addRelativeLeap(worldUnit.getTile(), *targetTile);
    getStateMachine().setDuration(1.5);
    Move::begin();
}

RollOverThem::RollOverThem(Unit& unit, const world::action::Action& action) : Move(unit, action) {}

RollOverThem::~RollOverThem() = default;

void RollOverThem::begin()
{
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    waves = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    scene::effect::EffectBlueprints::apply(scene, *waves, "Effects/ShoutWaves");
    scene::effect::EffectBlueprints::runWithFrames(scene, *waves);
    unit.add(*waves);
    const world::Unit& worldUnit = unit.getUnit();
    const world::Tile* opponentTile = worldUnit.getFacingTile();
    FERUN_ASSERT(opponentTile);
    addRelativeLeap(worldUnit.getTile(), *opponentTile);
    getStateMachine().setDuration(2.0);
    Move::begin();
}

void RollOverThem::update(double timeStep)
{
    unit::effect::Effects::place(*waves, unit.getBoneTransformation(getBoneID()));
    Move::update(timeStep);
}

void RollOverThem::end()
{
    // The waves still on their way fade out in the scene.
    if (waves) {
        unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(waves));
    }
    Move::end();
}

} // namespace brennix::scene::unit::state
