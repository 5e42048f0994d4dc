#include "Ferun/Scene/ColorParticleAffector.h"

#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace ferun::scene {

void ColorParticleAffector::deserializeNode(const Node& node)
{
    if (node.first == "colors") {
        readKeys(node, "color", colors);
    } else {
        ParticleAffector::deserializeNode(node);
    }
}

void ColorParticleAffector::affect(std::vector<Particle>& particles, double frameTime)
{
    static_cast<void>(frameTime);
    FERUN_ASSERT(colors.size() >= 2);
    for (Particle& particle : particles) {
        std::size_t index = 0;
        float t = 0;
        if (!findInterval(colors, particle, index, t)) {
            continue;
        }
        const ferun::core::Vector& from = colors[index].value;
        const ferun::core::Vector& to = colors[index + 1].value;
        particle.color = ferun::core::Vector((1 - t) * from.x + t * to.x, (1 - t) * from.y + t * to.y,
                                             (1 - t) * from.z + t * to.z, (1 - t) * from.w + t * to.w);
    }
}

} // namespace ferun::scene
