#include "Brennix/Scene/Factory.h"

#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/SnowParticleAffector.h"
#include "Brennix/Scene/SnowParticleEmitter.h"

namespace brennix::scene {

Factory::Factory(Scene& scene) : ferun::scene::Factory(&scene) {}

std::unique_ptr<ferun::scene::ParticleAffector> Factory::createParticleAffector(const std::string& name)
{
    if (name == "snowAffector") {
        return std::make_unique<SnowParticleAffector>();
    }
    return ferun::scene::Factory::createParticleAffector(name);
}

std::unique_ptr<ferun::scene::ParticleEmitter> Factory::createParticleEmitter(const std::string& name)
{
    if (name == "snowEmitter") {
        return std::make_unique<SnowParticleEmitter>(getScene());
    }
    return ferun::scene::Factory::createParticleEmitter(name);
}

} // namespace brennix::scene
