#include "Brennix/Scene/Unit/Effect/Effects.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Effect/Blood.h"
#include "Brennix/Scene/Unit/Effect/Dust.h"
#include "Brennix/Scene/Unit/Effect/Explosions.h"
#include "Brennix/Scene/Unit/Effect/SimpleParticleSystem.h"
#include "Brennix/Scene/Unit/Effect/Sparks.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Model/UnitEffectModel.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/Component.h"
#include "Ferun/Scene/ParticleSystem.h"
#include "Ferun/Video/AxisAlignedBoundingBox.h"
#include "Ferun/Video/BoundingSphere.h"
#include "Ferun/Video/BoundingVolumes.h"
#include "Ferun/Video/Mesh.h"

#include <algorithm>
#include <cmath>

namespace brennix::scene::unit::effect {

Effects::Effects(Unit& member) : member(member), engine(scene::effect::EffectBlueprints::makeEngine())
{
    const world::UnitModel& model = member.getModel();
    if (!model.getBloodBone().empty()) {
        addEffect(std::make_unique<Blood>(*this));
    }
    if (!member.getUnit().hasTrait("Flyer")) {
        addEffect(std::make_unique<Dust>(*this));
        // A moving member's dust off over deep water must still look for land: it decides itself.
        systems.back() = nullptr;
    }
    if (!model.getExplosionsBone().empty()) {
        addEffect(std::make_unique<Explosions>(*this));
    }
    Sparks& sparks = addEffect(std::make_unique<Sparks>(*this));
    systems.back() = &sparks.getStripes();
    for (const std::unique_ptr<world::UnitEffectModel>& entry : model.getEffects()) {
        SimpleParticleSystem& system = addEffect(std::make_unique<SimpleParticleSystem>(*this, *entry));
        if (!entry->getName().empty()) {
            names[entry->getName()] = &system;
        }
        system.onUnitTransformed();
    }
}

Effects::~Effects()
{
    // Each component leaves the member as it goes, the last made first.
    effects.clear();
    while (!owned.empty()) {
        owned.pop_back();
    }
}

template <typename T>
T& Effects::addEffect(std::unique_ptr<T> effect)
{
    T& component = *effect;
    // The hub drives the systems under the member's lock (see the class): a queue a blueprint
    // named would run them beside the impacts of other units' weapons.
    component.clearUpdateQueues();
    // Nothing below it is in a queue either (its emitters come without, or have theirs
    // cleared): the scene's update walk, which visits every component of every member each
    // frame, need not go into it.
    static_cast<ferun::scene::Component&>(component).setActive(false);
    member.add(component);
    systems.push_back(dynamic_cast<ferun::scene::ParticleSystem*>(&component));
    effects.push_back(effect.get());
    owned.push_back(std::move(effect));
    return component;
}

bool Effects::isIdle(std::size_t index) const
{
    // Nothing to show and nothing to emit: where it stands and its step change nothing seen,
    // and most members' bursts wait for a hit most of the time.
    return systems[index] != nullptr && systems[index]->isFinished();
}

void Effects::onUnitTransformed()
{
    for (std::size_t index = 0; index < effects.size(); ++index) {
        if (!isIdle(index)) {
            effects[index]->onUnitTransformed();
        }
    }
}

void Effects::onDieBegin()
{
    for (Effect* effect : effects) {
        effect->onDieBegin();
    }
}

void Effects::onMovementBegin()
{
    for (Effect* effect : effects) {
        effect->onMovementBegin();
    }
}

void Effects::onMovementEnd()
{
    for (Effect* effect : effects) {
        effect->onMovementEnd();
    }
}

void Effects::onHeatImpact()
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (acceptImpact()) {
        impact(true);
    }
}

void Effects::onKineticImpact()
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (acceptImpact()) {
        impact(false);
    }
}

bool Effects::acceptImpact()
{
    return ferun::core::Random::getReal(engine, 0.0, 1.0) < std::pow(0.5, impactLoad);
}

void Effects::impact(bool heat)
{
    impactLoad += 1.0;
    const world::Unit& unit = member.getUnit();
    const bool unarmoured = unit.getType().getAttributeValue<world::attribute::Armor>() < 6.0;
    impactClass = unarmoured ? 1 : 2;
    const world::UnitModel& model = member.getModel();
    const std::uint32_t count = heat ? model.getHeatImpactSoundCount() : model.getKineticImpactSoundCount();
    if (member.isAudible() && count > 0 && unit.findTile() != nullptr) {
        std::string name = heat ? model.getHeatImpactSound() : model.getKineticImpactSound();
        if (name.empty()) {
            name = heat ? (unarmoured ? "Impacts/HeatUnarmored" : "Impacts/HeatArmored")
                        : (unarmoured ? "Impacts/KineticUnarmored" : "Impacts/KineticArmored");
        }
        name += std::to_string(ferun::core::Random::getInt(engine, 0u, count - 1));
        const float pitch = ferun::core::Random::getReal(engine, 0.9f, 1.1f);
        member.getUnitScene().playSound(*unit.findTile(), name, member.getWorldPosition(), member.getWorldForward(),
                                        pitch, false);
    }
    for (Effect* effect : effects) {
        if (heat) {
            effect->onHeatImpact();
        } else {
            effect->onKineticImpact();
        }
    }
}

void Effects::update(double frameTime)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        impactLoad = std::max(0.0, impactLoad - 4.0 * frameTime);
    }
    for (std::size_t index = 0; index < effects.size(); ++index) {
        ferun::scene::Component* component = effects[index]->getComponent();
        if (component != nullptr && !isIdle(index)) {
            component->update(frameTime);
        }
    }
}

double Effects::getImpactLoad() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return impactLoad;
}

Effect* Effects::find(const std::string& name) const
{
    const auto found = names.find(name);
    return found != names.end() ? found->second : nullptr;
}

std::uint32_t Effects::scaleSpawns(std::uint32_t spawns) const
{
    const ferun::video::Mesh* mesh = member.getMesh();
    double volume = 0.0;
    if (mesh != nullptr && mesh->getBoundingVolumes() != nullptr
        && !mesh->getBoundingVolumes()->getAxisAlignedBoundingBoxes().empty()) {
        const ferun::video::AxisAlignedBoundingBox& box = mesh->getBoundingVolumes()->getAxisAlignedBoundingBoxes().front();
        const double scale = member.getModel().getScale().x;
        volume = std::fabs((box.getMax().x - box.getMin().x) * scale * (box.getMax().y - box.getMin().y) * scale
                           * (box.getMax().z - box.getMin().z) * scale);
    }
    // 96 x 96 x 96: the box of the member the blueprints are made for.
    const double scaled = std::round(volume * spawns / 884736.0);
    if (!(scaled >= 1.0)) {
        return 1;
    }
    return static_cast<std::uint32_t>(std::min(scaled, double(ferun::core::limits::maxParticlesPerBurst)));
}

float Effects::getMeshRadius() const
{
    const ferun::video::Mesh* mesh = member.getMesh();
    if (mesh == nullptr || mesh->getBoundingVolumes() == nullptr || mesh->getBoundingVolumes()->getBoundingSpheres().empty()) {
        return 0.0f;
    }
    return mesh->getBoundingVolumes()->getBoundingSpheres().front().getRadius();
}

void Effects::place(ferun::scene::Component& component, const ferun::core::Matrix& transformation)
{
    ferun::core::Matrix rotation = transformation;
    rotation[12] = 0.0f;
    rotation[13] = 0.0f;
    rotation[14] = 0.0f;
    component.setRotation(rotation);
    component.setPosition({transformation[12], transformation[13], transformation[14], 1.0f});
    component.updateTransformation();
}

} // namespace brennix::scene::unit::effect
