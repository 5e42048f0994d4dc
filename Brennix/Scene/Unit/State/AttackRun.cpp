#include "Brennix/Scene/Unit/State/AttackRun.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Effect/GroundExplosionsEmitter.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <algorithm>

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
        scene::effect::EffectBlueprints::runWithFrames(scene, *glow);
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

HeavyBombClusters::HeavyBombClusters(Unit& unit, const world::action::Action& action) : Move(unit, action) {}

HeavyBombClusters::~HeavyBombClusters() = default;

void HeavyBombClusters::begin()
{
    const world::Unit& worldUnit = unit.getUnit();
    const world::Tile* opponentTile = worldUnit.getFacingTile();
    FERUN_ASSERT(opponentTile);
    const world::Weapon* weapon = action.getWeapon();
    FERUN_ASSERT(weapon);
    // A weapon without a look of its own (a mod's) bombs without explosions.
    if (weapon->getModel() != nullptr) {
        const UnitScene& scene = unit.getUnitScene();
        explosions = std::make_unique<brennix::scene::effect::GroundExplosions>(scene, *opponentTile, *weapon);
        explosions->addEmitter(std::make_unique<brennix::scene::effect::GroundExplosionsEmitter>(
            scene, weapon->getType(), weapon->getModel()));
        explosions->setEnabled(false);
    }

    ferun::core::Vector v = opponentTile->getPosition() - worldUnit.getTile().getPosition();
    v.w = 0.0f;
    ferun::core::Vector side = ferun::core::Math::rotateAroundZ(v, 90.0f) * 0.5f;
    side.w = 0.0f;
    if (ferun::core::Random::getInt(ferun::scene::PresentationRandom::getEngine(), 0, 1) == 1) {
        side = side * -1.0f;
    }
    const ferun::core::Vector start = unit.getPosition();
    const struct {
        ferun::core::Vector offset;
        float height;
    } points[] = {{v * 0.0f, 0.0f},    {v * 0.25f, 8.0f},           {v, 64.0f},           {v * 2.0f, 64.0f},
                  {v * 2.0f + side, 64.0f}, {v + side, 64.0f}, {side, 0.0f}, {v * 0.0f, 0.0f}};
    for (const auto& point : points) {
        ferun::core::Vector at = start + point.offset;
        at.w = start.w;
        addPoint(at);
        path.back().z += point.height;
    }
    getStateMachine().setDuration(4.0);
    Move::begin();
}

void HeavyBombClusters::trail() const
{
    // Before a tenth of the run the trail starts where the run does.
    ferun::core::Vector at = getPathPosition(std::max(previousProgress - 0.1, 0.0));
    at.z = 0.0f;
    at.w = 1.0f;
    explosions->getEmitters().front()->setPosition(at);
}

void HeavyBombClusters::update(double timeStep)
{
    Move::update(timeStep);
    if (!explosions || explosions->getEmitters().empty()) {
        return;
    }
    const double time = getStateMachine().getElapsedTime();
    const world::action::ActionModel& model = getActionModel();
    if (phase == 0 && !unit.isDying() && time >= model.beginFire) {
        phase = 1;
        trail();
        explosions->setEnabled(true);
    } else if (phase == 1) {
        trail();
        if (unit.isDying() || time >= model.endFire) {
            phase = 2;
            explosions->setEnabled(false);
        }
    }
}

void HeavyBombClusters::end()
{
    if (explosions) {
        explosions->setEnabled(false);
        unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(explosions));
    }
    Move::end();
}

} // namespace brennix::scene::unit::state
