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

// A beam between the member and its opponent, of the blueprint: its first emitter and, drawing
// its particles to a point, its first affector, whose speed is multiplied by the tiles between
// them. The member carries it in the world's coordinates. None without an opponent, the blueprint
// or either part; target becomes the point on the opponent's ground at the bone's height.
std::unique_ptr<ferun::scene::SimpleParticleSystem> makeBeam(Unit& unit, const std::string& blueprintName,
                                                             std::uint32_t bone, ferun::core::Vector& target,
                                                             ferun::scene::AttractionParticleAffector*& attraction)
{
    const world::Tile* opponentTile = unit.getUnit().getFacingTile();
    ferun::core::Blueprint* blueprint = findBlueprint(unit, blueprintName);
    if (opponentTile == nullptr || blueprint == nullptr) {
        return nullptr;
    }
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    auto beam = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    beam->applyBlueprint(*blueprint);
    scene::effect::EffectBlueprints::runWithFrames(scene, *beam);
    attraction = beam->getAffectors().empty()
        ? nullptr
        : dynamic_cast<ferun::scene::AttractionParticleAffector*>(beam->getAffectors().front().get());
    if (beam->getEmitters().empty() || attraction == nullptr) {
        return nullptr;
    }
    const ferun::core::Matrix transformation = unit.getBoneTransformation(bone);
    const ferun::core::Vector& position = opponentTile->getPosition();
    target = unit.getUnitScene().getPosition(position.x, position.y);
    target.z += transformation[14];
    beam->setAbsoluteCoordinates(true);
    unit.add(*beam);
    attraction->setSpeed(attraction->getSpeed() * static_cast<float>(unit.getUnit().getTile().getDistance(*opponentTile)));
    return beam;
}

// Where the bone stands in the world now.
ferun::core::Vector getBoneInWorld(const Unit& unit, std::uint32_t bone)
{
    const ferun::core::Matrix transformation = unit.getBoneTransformation(bone);
    ferun::core::Vector position =
        unit.getWorldTransformation() * ferun::core::Vector(transformation[12], transformation[13], transformation[14], 1.0f);
    position.w = 1.0f;
    return position;
}

// The emitter at the point, looking at the target with its own up axis.
void aimEmitter(ferun::scene::ParticleEmitter& emitter, const ferun::core::Vector& point, const ferun::core::Vector& target)
{
    emitter.setPosition(point);
    emitter.updateTransformation();
    const ferun::core::Matrix& local = emitter.getLocalTransformation();
    ferun::core::Vector up(local[8], local[9], local[10], 1.0f);
    up.normalize();
    up.w = 1.0f;
    emitter.lookAt(target, up);
}

} // namespace

LifeLeech::LifeLeech(Unit& unit, const world::action::Action& action) : Attack(unit, action) {}

LifeLeech::~LifeLeech() = default;

std::string LifeLeech::getAnimationName() const { return getActionModel().animation; }
double LifeLeech::getAnimationSpeed() const { return getActionModel().animationSpeed; }
double LifeLeech::getFireBegin() const { return getActionModel().beginFire; }
double LifeLeech::getFireEnd() const { return getActionModel().endFire; }

void LifeLeech::begin()
{
    ferun::core::Vector target;
    beam = makeBeam(unit, "Effects/LifeLeech", getBoneID(), target, attraction);
    if (beam) {
        // The motes rise on the opponent and are drawn to the member.
        aimEmitter(*beam->getEmitters().front(), target, getBoneInWorld(unit, getBoneID()));
    }
    if (!unit.getWeapons().empty()) {
        unit.getWeapons().front()->setVisible(false);
        weaponHidden = true;
    }
    beginAttack();
}

void LifeLeech::update(double timeStep)
{
    if (beam) {
        attraction->setPoint(getBoneInWorld(unit, getBoneID()));
    }
    State::update(timeStep);
}

void LifeLeech::end()
{
    Attack::end();
    if (weaponHidden && !unit.getWeapons().empty()) {
        unit.getWeapons().front()->setVisible(true);
    }
    weaponHidden = false;
    if (beam) {
        beam->setEnabled(false);
        unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(beam));
    }
}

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
    ferun::scene::AttractionParticleAffector* attraction = nullptr;
    beam = makeBeam(unit, "Effects/Sacrifice", getBoneID(), target, attraction);
    if (beam) {
        attraction->setPoint(target);
    }
}

void Sacrifice::update(double timeStep)
{
    if (beam) {
        // The motes leave the member's bone for the opponent.
        aimEmitter(*beam->getEmitters().front(), getBoneInWorld(unit, getBoneID()), target);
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
