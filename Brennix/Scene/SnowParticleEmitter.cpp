#include "Brennix/Scene/SnowParticleEmitter.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Scene/Particle.h"

namespace brennix::scene {

SnowParticleEmitter::SnowParticleEmitter(ferun::scene::Scene* scene) : ferun::scene::SphereParticleEmitter(scene) {}

void SnowParticleEmitter::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "loopsMax") {
        loopsMax = ferun::core::toFloat(getNodeText(node));
    } else if (key == "loopsMin") {
        loopsMin = ferun::core::toFloat(getNodeText(node));
    } else if (key == "radiusMax") {
        radiusMax = ferun::core::toFloat(getNodeText(node));
    } else if (key == "radiusMin") {
        radiusMin = ferun::core::toFloat(getNodeText(node));
    } else {
        ferun::scene::SphereParticleEmitter::deserializeNode(node);
    }
}

void SnowParticleEmitter::initializeParticle(ferun::scene::Particle& particle)
{
    ferun::scene::SphereParticleEmitter::initializeParticle(particle);
    particle.direction = ferun::core::Vector(getRandom(loopsMin, loopsMax), getRandom(radiusMin, radiusMax), 0, 1);
    particle.speed = 0;
}

} // namespace brennix::scene
