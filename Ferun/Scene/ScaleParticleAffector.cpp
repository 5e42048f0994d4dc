#include "Ferun/Scene/ScaleParticleAffector.h"

#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace ferun::scene {

void ScaleParticleAffector::deserializeNode(const Node& node)
{
    if (node.first == "scales") {
        readKeys(node, "scale", scales);
    } else {
        ParticleAffector::deserializeNode(node);
    }
}

void ScaleParticleAffector::affect(std::vector<Particle>& particles, double frameTime)
{
    static_cast<void>(frameTime);
    FERUN_ASSERT(scales.size() >= 2);
    for (Particle& particle : particles) {
        std::size_t index = 0;
        float t = 0;
        if (!findInterval(scales, particle, index, t)) {
            continue;
        }
        // The size's z and w hold the factors of width and height.
        particle.size.z = (1 - t) * scales[index].value.x + t * scales[index + 1].value.x;
        particle.size.w = (1 - t) * scales[index].value.y + t * scales[index + 1].value.y;
    }
}

} // namespace ferun::scene
