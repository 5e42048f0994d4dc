#include "Brennix/Scene/Unit/State/Transit.h"

#include "Brennix/Scene/Effect/DropPodLanding.h"
#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <algorithm>
#include <memory>

namespace brennix::scene::unit::state {

namespace {

// The tunnel and portal handlers let only four-tile paths through.
const world::Tile& getPathTile(const Unit& unit, std::size_t index)
{
    const auto& path = unit.getUnit().getPath();
    FERUN_ASSERT(index < path.size());
    return *path[index];
}

ferun::core::Vector getSlot(const Unit& unit, const world::Tile& tile)
{
    ferun::core::Vector slot = tile.getPosition() + unit.rotateOffset(unit.getUnit().getFacingDirection());
    slot.w = tile.getPosition().w;
    return slot;
}

} // namespace

void SubterraneanAssaultMoveIn::begin()
{
    addRelativeLeap(getPathTile(unit, 0), getPathTile(unit, 1));
    getStateMachine().setDuration(1.5);
    Move::begin();
}

void LumveyTravelMoveIn::begin()
{
    SubterraneanAssaultMoveIn::begin();
    getStateMachine().setDuration(1.25);
    if (isFirstActingMember()) {
        const UnitScene& scene = unit.getUnitScene();
        for (std::size_t index : {std::size_t(1), std::size_t(2)}) {
            const world::Tile& tile = getPathTile(unit, index);
            const ferun::core::Vector& position = tile.getPosition();
            scene.playSound(tile, getActionModel().sound, scene.getPosition(position.x, position.y), {0.0f, 0.0f, 1.0f, 1.0f},
                            1.0f, true);
        }
    }
}

void SubterraneanAssaultMoveOut::begin()
{
    addRelativeLeap(getPathTile(unit, 2), getPathTile(unit, 3));
    getStateMachine().setDuration(1.5);
    Move::begin();
}

void SubterraneanAssaultTeleport::begin()
{
    unit.placeAt(getSlot(unit, getPathTile(unit, 2)), unit.getUnit().getFacingDirection(), 2);
}

void LumveyTravelTeleport::begin()
{
    flash(getPathTile(unit, 1));
    SubterraneanAssaultTeleport::begin();
    flash(getPathTile(unit, 2));
}

void LumveyTravelTeleport::flash(const world::Tile& tile) const
{
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    ferun::core::Blueprint* blueprint = scene::effect::EffectBlueprints::find(scene, "Effects/LumveyTravelFlash");
    if (blueprint == nullptr) {
        return;
    }
    auto system = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    system->setBlueprint(blueprint);
    scene::effect::EffectBlueprints::runWithFrames(scene, *system);
    system->setAbsoluteCoordinates(true);
    // The flash bursts round the member's centre where it stands now, in the world's coordinates.
    auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(&scene);
    if (ferun::core::Blueprint* found = scene::effect::EffectBlueprints::find(scene, "Effects/LumveyTravelFlashEmitter")) {
        emitter->applyBlueprint(*found);
    }
    emitter->clearUpdateQueues();
    const world::UnitModel& model = unit.getModel();
    if (unit.findBone(model.getBloodBone().empty() ? model.getExplosionsBone() : model.getBloodBone()) != -1u) {
        unit.attachToCenterBone(*emitter, true);
    } else {
        // A member without a centre flashes where it stands rather than losing its passage.
        emitter->setPosition(unit.getWorldPosition());
        emitter->updateTransformation();
    }
    system->addEmitter(std::move(emitter));
    unit.getUnitScene().addComponent(tile, *system, 0, true);
    scene.addToDeletionQueue(std::move(system));
}

namespace {

// How fast a deploying member sinks and rises, in units a second, and when it turns.
constexpr float deploymentSpeed = 256.0f;
constexpr double deploymentRelocation = 1.0;
constexpr double deploymentArrival = 2.0;

void lower(Unit& unit, float depth)
{
    unit.setPosition(unit.getPosition() - ferun::core::Vector(0.0f, 0.0f, depth, 0.0f));
}

} // namespace

void OrbitalDeployment::begin()
{
    State::begin();
    getStateMachine().setDuration(3.0);
    if (!isFirstActingMember()) {
        return;
    }
    const world::Unit& worldUnit = unit.getUnit();
    const UnitScene& scene = unit.getUnitScene();
    // The pod puts itself on the tile's top layer; from then on the scene owns it.
    auto pod = std::make_unique<scene::effect::DropPodLanding>(scene, worldUnit.getTile(), worldUnit.getPlayer());
    scene.getComponentScene().addToDeletionQueue(std::move(pod));
}

void OrbitalDeployment::update(double timeStep)
{
    const double time = getStateMachine().getElapsedTime();
    const float step = deploymentSpeed * static_cast<float>(timeStep);
    if (phase == 0) {
        lower(unit, step);
        if (time >= deploymentRelocation) {
            phase = 1;
            // The member waits as deep under its new slot as it sank.
            unit.placeAt(getSlot(unit, unit.getUnit().getTile()), unit.getUnit().getFacingDirection(), 2);
            depth = deploymentSpeed;
            lower(unit, depth);
        }
    } else if (phase == 1) {
        // Frames that straddle the turns would otherwise leave the member short of its slot (or
        // above it): it rises what is left of its depth, and all of it by the arrival.
        const float rise = time >= deploymentArrival ? depth : std::min(step, depth);
        lower(unit, -rise);
        depth -= rise;
        if (time >= deploymentArrival) {
            phase = 2;
        }
    }
    if (isFirstActingMember()) {
        State::update(timeStep);
    }
}

} // namespace brennix::scene::unit::state
