#include "Brennix/Scene/Unit/State/MemberEffect.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/Scene/Weapon/Weapon.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/AttractionParticleAffector.h"
#include "Ferun/Scene/ParticleEmitter.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Scene/SphereParticleEmitter.h"
#include "Ferun/Video/Bones.h"
#include "Ferun/Video/Mesh.h"

#include <algorithm>
#include <cstdint>

#include <utility>

namespace brennix::scene::unit::state {

namespace {

ferun::core::Blueprint* findBlueprint(const Unit& unit, const std::string& name)
{
    return scene::effect::EffectBlueprints::find(unit.getUnitScene().getComponentScene(), name);
}

} // namespace

MemberEffect::MemberEffect(Unit& unit, const world::action::Action& action, ferun::core::Blueprint* blueprint)
    : State(unit, action), blueprint(blueprint)
{
}

MemberEffect::~MemberEffect() = default;

void MemberEffect::createEffect(bool enabled)
{
    if (blueprint == nullptr) {
        return;
    }
    effect = std::make_unique<ferun::scene::SimpleParticleSystem>(&unit.getUnitScene().getComponentScene());
    effect->applyBlueprint(*blueprint);
    scene::effect::EffectBlueprints::runWithFrames(unit.getUnitScene().getComponentScene(), *effect);
    effect->setEnabled(enabled);
    unit.add(*effect);
}

void MemberEffect::placeAtBone(std::uint32_t bone) const
{
    const ferun::core::Matrix transformation = unit.getBoneTransformation(bone);
    ferun::core::Matrix axes = transformation;
    axes[12] = 0.0f;
    axes[13] = 0.0f;
    axes[14] = 0.0f;
    axes[15] = 1.0f;
    effect->setRotation(axes);
    effect->setPosition({transformation[12], transformation[13], transformation[14], 1.0f});
}

void MemberEffect::end()
{
    State::end();
    if (!effect) {
        return;
    }
    if (switchOffAtEnd) {
        effect->setEnabled(false);
    }
    unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(effect));
}

Shout::Shout(Unit& unit, const world::action::Action& action, const std::string& blueprintName)
    : MemberEffect(unit, action, findBlueprint(unit, blueprintName))
{
}

void Shout::begin()
{
    createEffect(false);
    State::begin();
}

void Shout::update(double timeStep)
{
    if (effect && !effect->isEnabled() && getStateMachine().getElapsedTime() >= getActionModel().beginFire) {
        effect->setEnabled(true);
    }
    if (effect && effect->isEnabled()) {
        placeAtBone(getBoneID());
    }
    State::update(timeStep);
}

Shockwave::Shockwave(Unit& unit, const world::action::Action& action)
    : MemberEffect(unit, action, findBlueprint(unit, "Effects/Shockwave"))
{
}

void Shockwave::begin()
{
    createEffect(false);
    State::begin();
}

void Shockwave::update(double timeStep)
{
    if (effect) {
        if (!effect->isEnabled() && getStateMachine().getElapsedTime() >= getActionModel().beginFire) {
            effect->setEnabled(true);
        }
        placeAtBone(getBoneID());
    }
    State::update(timeStep);
}

RoyalGuard::RoyalGuard(Unit& unit, const world::action::Action& action)
    : MemberEffect(unit, action, findBlueprint(unit, "Effects/RoyalGuardWaves"))
{
    switchOffAtEnd = true;
}

void RoyalGuard::begin()
{
    createEffect(true);
    State::begin();
}

void RoyalGuard::update(double timeStep)
{
    State::update(timeStep);
    if (effect) {
        placeAtBone(unit.getCenterBoneID());
    }
}

Supersonic::Supersonic(Unit& unit, const world::action::Action& action, std::string blueprintName)
    : MemberEffect(unit, action, nullptr), blueprintName(std::move(blueprintName))
{
}

void Supersonic::begin()
{
    blueprint = findBlueprint(unit, blueprintName);
    createEffect(true);
    State::begin();
}

void Supersonic::update(double timeStep)
{
    State::update(timeStep);
    if (effect) {
        placeAtBone(unit.getCenterBoneID());
    }
}

SolarPulse::SolarPulse(Unit& unit, const world::action::Action& action)
    : MemberEffect(unit, action, findBlueprint(unit, "Effects/SolarPulse"))
{
}

void SolarPulse::begin()
{
    const ferun::video::Mesh* mesh = unit.getWeapons().empty() ? nullptr : unit.getWeapons().front()->getMesh();
    const std::string& name = getActionModel().bone;
    std::int64_t boneID = -1;
    if (mesh != nullptr && mesh->getBones() != nullptr && !name.empty()) {
        const auto& names = mesh->getBones()->getNames();
        const auto found = std::find(names.begin(), names.end(), name);
        if (found != names.end()) {
            boneID = found - names.begin();
        }
    }
    FERUN_ASSERT(boneID != -1);
    weaponBone = static_cast<std::uint32_t>(boneID);
    createEffect(true);
    State::begin();
}

void SolarPulse::update(double timeStep)
{
    State::update(timeStep);
    FERUN_ASSERT(!getUnit().getWeapons().empty());
    if (!effect) {
        return;
    }
    const scene::weapon::Weapon& weapon = *unit.getWeapons().front();
    const ferun::core::Matrix bone = weapon.getBoneTransformation(weaponBone);
    ferun::core::Vector position = weapon.getLocalTransformation() * ferun::core::Vector(bone[12], bone[13], bone[14], 1.0f);
    position.w = 1.0f;
    effect->setPosition(position);
}

Reaper::Reaper(Unit& unit, const world::action::Action& action)
    : MemberEffect(unit, action, findBlueprint(unit, "Effects/Reaper"))
{
}

void Reaper::begin()
{
    if (blueprint != nullptr) {
        ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
        effect = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
        effect->applyBlueprint(*blueprint);
        scene::effect::EffectBlueprints::runWithFrames(scene, *effect);
        if (ferun::core::Blueprint* emitterBlueprint = findBlueprint(unit, "Effects/ReaperEmitter")) {
            auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(&scene);
            emitter->applyBlueprint(*emitterBlueprint);
            emitter->clearUpdateQueues();
            unit.attachToCenterBone(*emitter, true);
            ferun::core::Vector raised = emitter->getPosition();
            raised.z += 64.0f;
            raised.w = 1.0f;
            emitter->setPosition(raised);
            effect->addEmitter(std::move(emitter));
        }
        unit.getUnitScene().addComponent(unit.getUnit().getTile(), *effect, 3, true);
    }
    State::begin();
}

MiraculousIntervention::MiraculousIntervention(Unit& unit, const world::action::Action& action) : Appear(unit, action)
{
}

MiraculousIntervention::~MiraculousIntervention() = default;

void MiraculousIntervention::onQueued()
{
    unit.setVisible(true);
}

void MiraculousIntervention::begin()
{
    Appear::begin();
    if (ferun::core::Blueprint* blueprint = findBlueprint(unit, "Effects/MiraculousIntervention")) {
        effect = std::make_unique<ferun::scene::SimpleParticleSystem>(&unit.getUnitScene().getComponentScene());
        effect->applyBlueprint(*blueprint);
        scene::effect::EffectBlueprints::runWithFrames(unit.getUnitScene().getComponentScene(), *effect);
        unit.getUnitScene().addComponent(unit.getUnit().getTile(), *effect, 3, true);
    }
}

void MiraculousIntervention::update(double timeStep)
{
    Appear::update(timeStep);
    if (effect) {
        const ferun::core::Vector& position = unit.getPosition();
        effect->setPosition(unit.getUnitScene().getPosition(position.x, position.y));
    }
}

void MiraculousIntervention::end()
{
    Appear::end();
    if (effect) {
        unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(effect));
    }
}

Sacrifice::Sacrifice(Unit& unit, const world::action::Action& action) : State(unit, action) {}

Sacrifice::~Sacrifice() = default;

void Sacrifice::begin()
{
    State::begin();
    const world::Tile* opponentTile = unit.getUnit().getFacingTile();
    ferun::core::Blueprint* blueprint = findBlueprint(unit, "Effects/Sacrifice");
    if (opponentTile == nullptr || blueprint == nullptr) {
        return;
    }
    beam = std::make_unique<ferun::scene::SimpleParticleSystem>(&unit.getUnitScene().getComponentScene());
    beam->applyBlueprint(*blueprint);
    scene::effect::EffectBlueprints::runWithFrames(unit.getUnitScene().getComponentScene(), *beam);
    auto* attraction = beam->getAffectors().empty()
        ? nullptr
        : dynamic_cast<ferun::scene::AttractionParticleAffector*>(beam->getAffectors().front().get());
    if (beam->getEmitters().empty() || attraction == nullptr) {
        beam.reset();
        return;
    }
    const ferun::core::Matrix bone = unit.getBoneTransformation(getBoneID());
    const ferun::core::Vector& position = opponentTile->getPosition();
    target = unit.getUnitScene().getPosition(position.x, position.y);
    target.z += bone[14];
    // The beam goes with the member but is placed in the world's coordinates: its emitter at the
    // bone's place in the world, its particles drawn to a point on the ground there.
    beam->setAbsoluteCoordinates(true);
    unit.add(*beam);
    attraction->setPoint(target);
    attraction->setSpeed(attraction->getSpeed()
                         * static_cast<float>(unit.getUnit().getTile().getDistance(*opponentTile)));
}

void Sacrifice::update(double timeStep)
{
    if (beam) {
        ferun::scene::ParticleEmitter& emitter = *beam->getEmitters().front();
        const ferun::core::Matrix bone = unit.getBoneTransformation(getBoneID());
        ferun::core::Vector source = unit.getWorldTransformation() * ferun::core::Vector(bone[12], bone[13], bone[14], 1.0f);
        source.w = 1.0f;
        emitter.setPosition(source);
        const ferun::core::Matrix& local = emitter.getLocalTransformation();
        ferun::core::Vector up(local[8], local[9], local[10], 1.0f);
        up.normalize();
        up.w = 1.0f;
        emitter.lookAt(target, up);
    }
    State::update(timeStep);
}

void Sacrifice::end()
{
    State::end();
    if (beam) {
        beam->setEnabled(false);
        unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(beam));
    }
}

} // namespace brennix::scene::unit::state
