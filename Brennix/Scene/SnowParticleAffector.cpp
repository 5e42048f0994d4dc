#include "Brennix/Scene/SnowParticleAffector.h"

#include "Ferun/Scene/Particle.h"

#include <cmath>

namespace brennix::scene {

void SnowParticleAffector::affect(std::vector<ferun::scene::Particle>& particles, double)
{
    constexpr float pi = 3.1415927f;
    for (ferun::scene::Particle& particle : particles) {
        const float f = particle.lifetime > 0 ? particle.age / particle.lifetime : 1.0f;
        const float angle = f * 2 * pi * particle.direction.x;
        const float radius = particle.direction.y;
        const ferun::core::Vector& start = particle.origin;
        particle.position = ferun::core::Vector(start.x + std::cos(angle) * radius, start.y + std::sin(angle) * radius,
                                                start.z - 2000 * f, 1);
    }
}

} // namespace brennix::scene
