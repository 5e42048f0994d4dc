#include "Brennix/Scene/Unit/State/SingleMemberAbility.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Effect/Heal.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <utility>

namespace brennix::scene::unit::state {

namespace {

// A system of the blueprint in the member's scene, or none without the blueprint.
std::unique_ptr<ferun::scene::SimpleParticleSystem> makeSystem(const Unit& unit, const std::string& name)
{
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    ferun::core::Blueprint* blueprint = scene::effect::EffectBlueprints::find(scene, name);
    if (blueprint == nullptr) {
        return nullptr;
    }
    auto system = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    system->applyBlueprint(*blueprint);
    scene::effect::EffectBlueprints::runWithFrames(scene, *system);
    return system;
}

// An emitter of the blueprint grown to the member's size, or none without the blueprint.
std::unique_ptr<ferun::scene::SphereParticleEmitter> makeEmitter(const Unit& unit, const std::string& name)
{
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    ferun::core::Blueprint* blueprint = scene::effect::EffectBlueprints::find(scene, name);
    if (blueprint == nullptr) {
        return nullptr;
    }
    auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(&scene);
    emitter->applyBlueprint(*blueprint);
    emitter->clearUpdateQueues();
    unit.scaleEmitter(*emitter);
    return emitter;
}

ferun::core::Vector getCentre(const Unit& unit)
{
    const ferun::core::Matrix bone = unit.getBoneTransformation(unit.getCenterBoneID());
    return {bone[12], bone[13], bone[14], 1.0f};
}

void release(const Unit& unit, std::unique_ptr<ferun::scene::SimpleParticleSystem>& system)
{
    if (system) {
        unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(system));
    }
}

// A one-shot system of the blueprint at the point, on the tile's effects layer.
void placeOnTile(const Unit& unit, const world::Tile& tile, const std::string& name, const ferun::core::Vector& point)
{
    std::unique_ptr<ferun::scene::SimpleParticleSystem> system = makeSystem(unit, name);
    if (!system) {
        return;
    }
    system->setPosition(point);
    unit.getUnitScene().addComponent(tile, *system, 3, true);
    release(unit, system);
}

ferun::core::Vector getGroundPoint(const Unit& unit, const world::Tile& tile)
{
    const ferun::core::Vector& position = tile.getPosition();
    return unit.getUnitScene().getPosition(position.x, position.y);
}

} // namespace

void Heal::begin()
{
    State::begin();
    unit.getUnitScene().getComponentScene().addToDeletionQueue(std::make_unique<effect::Heal>(unit));
}

void Hurrgan::begin()
{
    State::begin();
    std::unique_ptr<ferun::scene::SimpleParticleSystem> system = makeSystem(unit, "Effects/Hurrgan");
    if (!system) {
        return;
    }
    if (std::unique_ptr<ferun::scene::SphereParticleEmitter> emitter = makeEmitter(unit, "Effects/HurrganEmitter")) {
        emitter->setPosition(getCentre(unit));
        system->addEmitter(std::move(emitter));
    }
    unit.add(*system);
    release(unit, system);
}

IronWill::IronWill(Unit& unit, const world::action::Action& action) : Appear(unit, action) {}

IronWill::~IronWill() = default;

void IronWill::onQueued()
{
    unit.setVisible(true);
}

void IronWill::begin()
{
    Appear::begin();
    effect = makeSystem(unit, "Effects/IronWill");
    if (effect) {
        unit.add(*effect);
    }
}

void IronWill::update(double timeStep)
{
    Appear::update(timeStep);
    if (effect) {
        effect->setPosition(getCentre(unit));
    }
}

void IronWill::end()
{
    Appear::end();
    release(unit, effect);
}

Jink::Jink(Unit& unit, const world::action::Action& action) : State(unit, action) {}

Jink::~Jink() = default;

void Jink::begin()
{
    State::begin();
    effect = makeSystem(unit, "Effects/Jink");
    if (!effect) {
        return;
    }
    if (std::unique_ptr<ferun::scene::SphereParticleEmitter> made = makeEmitter(unit, "Effects/JinkEmitter")) {
        emitter = made.get();
        effect->addEmitter(std::move(made));
    }
    unit.getUnitScene().addComponent(unit.getUnit().getTile(), *effect, 3, true);
}

void Jink::update(double timeStep)
{
    State::update(timeStep);
    if (emitter != nullptr) {
        unit.attachToCenterBone(*emitter, true);
    }
}

void Jink::end()
{
    State::end();
    emitter = nullptr;
    release(unit, effect);
}

DispenseChaff::DispenseChaff(Unit& unit, const world::action::Action& action) : State(unit, action) {}

DispenseChaff::~DispenseChaff() = default;

void DispenseChaff::begin()
{
    State::begin();
    chaff = makeSystem(unit, "Effects/Chaff");
    smoke = makeSystem(unit, "Effects/ChaffSmoke");
    for (ferun::scene::SimpleParticleSystem* system : {chaff.get(), smoke.get()}) {
        if (system != nullptr) {
            unit.add(*system);
        }
    }
}

void DispenseChaff::update(double timeStep)
{
    State::update(timeStep);
    const ferun::core::Vector centre = getCentre(unit);
    for (ferun::scene::SimpleParticleSystem* system : {chaff.get(), smoke.get()}) {
        if (system != nullptr) {
            system->setPosition(centre);
        }
    }
}

void DispenseChaff::end()
{
    State::end();
    release(unit, chaff);
    release(unit, smoke);
}

void Incursion::begin()
{
    State::begin();
    const world::Tile* target = unit.getUnit().getCurrentOrder().target;
    if (target == nullptr || !isFirstActingMember()) {
        return;
    }
    ferun::core::Vector point = target->getPosition();
    point.z += 32.0f;
    point.w = 1.0f;
    placeOnTile(unit, *target, "Effects/Incursion", point);
}

void FoundCity::begin()
{
    const world::Tile& tile = unit.getUnit().getTile();
    placeOnTile(unit, tile, "Effects/CircularDust", getGroundPoint(unit, tile));
    State::begin();
}

void ConstructHegemonStrongpoint::begin()
{
    State::begin();
    const world::Tile& target = getTargetTile();
    if (!isFirstActingMember()) {
        return;
    }
    placeOnTile(unit, target, "Effects/CircularDust", getGroundPoint(unit, target));
}

} // namespace brennix::scene::unit::state
