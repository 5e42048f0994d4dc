#include "Ferun/Scene/GravityParticleAffector.h"

#include <boost/property_tree/ptree.hpp>

namespace ferun::scene {

void GravityParticleAffector::deserializeNode(const Node& node)
{
    if (node.first == "force") {
        // Required: a missing value throws the tree's "No such node" error.
        force = ferun::core::Vector(0, 0, 0, 1);
        force = node.second.get<std::string>("<xmlattr>.value");
    } else {
        ParticleAffector::deserializeNode(node);
    }
}

void GravityParticleAffector::affect(std::vector<Particle>& particles, double frameTime)
{
    const auto step = static_cast<float>(frameTime);
    for (Particle& particle : particles) {
        // The age has already advanced this frame: older particles fall faster.
        particle.position += force * (particle.age * step);
    }
}

} // namespace ferun::scene
