#include "Ferun/Scene/BoxParticleEmitter.h"

#include "Ferun/Scene/ParticleMath.h"

#include <boost/property_tree/ptree.hpp>

using ferun::core::Vector;

namespace ferun::scene {

BoxParticleEmitter::BoxParticleEmitter(Scene* scene) : ParticleEmitter(scene) {}

void BoxParticleEmitter::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "emissionVolumeMax") {
        emissionVolumeMax = readVector(node);
    } else if (key == "emissionVolumeMin") {
        emissionVolumeMin = readVector(node);
    } else {
        ParticleEmitter::deserializeNode(node);
    }
}

void BoxParticleEmitter::initializeParticle(Particle& particle)
{
    // Drawn z first: the order the same seed is replayed in.
    const float z = getRandom(emissionVolumeMin.z, emissionVolumeMax.z);
    const float y = getRandom(emissionVolumeMin.y, emissionVolumeMax.y);
    const float x = getRandom(emissionVolumeMin.x, emissionVolumeMax.x);
    const ferun::core::Matrix& frame = getEmissionFrame();
    particle.position = particle.origin = ParticleMath::transformPoint(frame, Vector(x, y, z, 1));
    particle.direction = ParticleMath::normalized(ParticleMath::transformDirection(frame, flowDirection));
    setParticleAxes(particle);
}

} // namespace ferun::scene
