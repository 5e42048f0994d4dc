#include "Brennix/Scene/Unit/State/AttackRun.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

namespace brennix::scene::unit::state {

void DestroyerBlades::begin()
{
    const world::Unit& worldUnit = unit.getUnit();
    const world::Tile* opponentTile = worldUnit.getFacingTile();
    FERUN_ASSERT(opponentTile);
    addRelativeLeap(worldUnit.getTile(), *opponentTile);
    getStateMachine().setDuration(2.0);
    Move::begin();
}

CultistSacrifice::CultistSacrifice(Unit& unit, const world::action::Action& action) : Move(unit, action) {}

CultistSacrifice::~CultistSacrifice() = default;

void CultistSacrifice::onQueued()
{
    getStateMachine().setRegroupSuppressed(true);
}

void CultistSacrifice::begin()
{
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    if (ferun::core::Blueprint* blueprint = scene::effect::EffectBlueprints::find(scene, "Effects/CultistSacrifice")) {
        glow = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
        glow->applyBlueprint(*blueprint);
        unit.add(*glow);
    }
    const world::Unit& worldUnit = unit.getUnit();
    const world::Tile* opponentTile = worldUnit.getFacingTile();
    FERUN_ASSERT(opponentTile);
    addRelativeLeap(worldUnit.getTile(), *opponentTile);
    getStateMachine().setDuration(2.0);
    playSound("Actions/EclipseEliteDebuff", 1, -1.0);
    Move::begin();
}

void CultistSacrifice::update(double timeStep)
{
    if (glow) {
        const ferun::core::Matrix bone = unit.getBoneTransformation(getBoneID());
        glow->setPosition({bone[12], bone[13], bone[14], 1.0f});
    }
    Move::update(timeStep);
}

void CultistSacrifice::end()
{
    if (glow) {
        unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(glow));
    }
    Move::end();
}

} // namespace brennix::scene::unit::state
