#include "Ferun/Scene/SphereParticleEmitter.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Scene/ParticleMath.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

using ferun::core::Vector;

namespace ferun::scene {

namespace {

// Degrees to radians with pi rounded to a float, written out so that every toolchain converts
// the drawn angles alike and one seed places the same particles everywhere.
constexpr float pi = 3.1415927f;

} // namespace

SphereParticleEmitter::SphereParticleEmitter(Scene* scene) : ParticleEmitter(scene) {}

void SphereParticleEmitter::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "emissionVolumeMax") {
        emissionVolumeMax = readVector(node);
    } else if (key == "emissionVolumeMin") {
        emissionVolumeMin = readVector(node);
    } else if (key == "flow") {
        const std::string& text = node.second.data();
        if (text == "Directional") {
            flow = Flow::Directional;
        } else if (text == "Outward") {
            flow = Flow::Outward;
        } else if (text == "Inward") {
            flow = Flow::Inward;
        } else {
            FERUN_LOG_WARNING("Invalid flow \"" + text + "\".");
        }
    } else {
        ParticleEmitter::deserializeNode(node);
    }
}

void SphereParticleEmitter::initializeParticle(Particle& particle)
{
    const float radius = getRandom(emissionVolumeMin.z, emissionVolumeMax.z);
    // Theta from the +z axis, phi around it from +x.
    const float theta = getRandom(90 - emissionVolumeMax.y, 90 - emissionVolumeMin.y) * pi / 180;
    const float phi = getRandom(emissionVolumeMin.x, emissionVolumeMax.x) * pi / 180;
    const Vector offset(std::cos(phi) * std::sin(theta) * radius, std::sin(phi) * std::sin(theta) * radius,
                        std::cos(theta) * radius, 1);
    const ferun::core::Matrix& frame = getEmissionFrame();
    particle.position = particle.origin = ParticleMath::transformPoint(frame, offset);
    switch (flow) {
    case Flow::Directional:
        particle.direction = ParticleMath::normalized(ParticleMath::transformDirection(frame, flowDirection));
        break;
    case Flow::Inward:
        particle.direction = -ParticleMath::normalized(ParticleMath::transformDirection(frame, offset));
        break;
    case Flow::Outward:
    default:
        particle.direction = ParticleMath::normalized(ParticleMath::transformDirection(frame, offset));
        break;
    }
    setParticleAxes(particle);
}

} // namespace ferun::scene
