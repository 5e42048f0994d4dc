#include "Brennix/Scene/Unit/Effect/Dust.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

namespace brennix::scene::unit::effect {

namespace {

ferun::core::Vector scaledDustSize(ferun::core::Vector size, float factor)
{
    size.x *= factor;
    size.y *= factor;
    size.z *= factor;
    return size;
}

} // namespace

Dust::Dust(Effects& effects)
    : ferun::scene::SimpleParticleSystem(effects.getMember().getScene()),
      effects(effects),
      bone(effects.getMember().findBone(".Dust"))
{
    const Unit& member = effects.getMember();
    if (scene::effect::EffectBlueprints::apply(*getScene(), *this, "Effects/Dust")) {
        FERUN_ASSERT(!getEmitters().empty());
        ferun::scene::ParticleEmitter& emitter = *getEmitters().front();
        const float factor = member.getModel().getScale().x * effects.getMeshRadius() / 64.0f;
        if (auto* sphere = dynamic_cast<ferun::scene::SphereParticleEmitter*>(&emitter)) {
            ferun::core::Vector minimum = sphere->getEmissionVolumeMin();
            minimum.z *= factor;
            sphere->setEmissionVolumeMin(minimum);
        }
        emitter.setParticleSizeMin(scaledDustSize(emitter.getParticleSizeMin(), factor));
        emitter.setParticleSizeMax(scaledDustSize(emitter.getParticleSizeMax(), factor));
    }
    if (bone == static_cast<std::uint32_t>(-1)) {
        lookAt({-1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f});
        updateTransformation();
    }
    setEnabled(false);
}

void Dust::onUnitTransformed()
{
    if (active && bone != static_cast<std::uint32_t>(-1)) {
        Effects::place(*this, effects.getMember().getBoneTransformation(bone));
    }
}

void Dust::onMovementBegin()
{
    active = true;
    setEnabled(true);
    onUnitTransformed();
}

void Dust::onMovementEnd()
{
    active = false;
    setEnabled(false);
}

void Dust::update(double frameTime)
{
    if (!active && getParticles().empty()) {
        return;
    }
    if (active) {
        const Unit& member = effects.getMember();
        const ferun::core::Vector position = member.getWorldPosition();
        const bool overLand = member.getUnitScene().getHeight(position.x, position.y) > -16.0f;
        // Switching restarts the emitters: only a change of ground switches.
        if (overLand != isEnabled()) {
            setEnabled(overLand);
        }
    }
    ferun::scene::SimpleParticleSystem::update(frameTime);
}

} // namespace brennix::scene::unit::effect
