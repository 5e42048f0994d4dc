#include "Ferun/Scene/AttractionParticleAffector.h"

#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace ferun::scene {

void AttractionParticleAffector::deserializeNode(const Node& node)
{
    if (node.first == "point") {
        point = readVector(node);
    } else if (node.first == "speed") {
        speed = ferun::core::toFloat(node.second.data());
    } else {
        ParticleAffector::deserializeNode(node);
    }
}

void AttractionParticleAffector::affect(std::vector<Particle>& particles, double frameTime)
{
    const float step = speed * static_cast<float>(frameTime);
    for (Particle& particle : particles) {
        const ferun::core::Vector offset = point - particle.position;
        const float lengthSquared = offset.getLengthSquared();
        // A particle at the point stays; one closer than a step jumps past it.
        if (lengthSquared >= 0.001f) {
            particle.position += offset / std::sqrt(lengthSquared) * step;
        }
    }
}

} // namespace ferun::scene
