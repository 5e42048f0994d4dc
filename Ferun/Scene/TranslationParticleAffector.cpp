#include "Ferun/Scene/TranslationParticleAffector.h"

#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace ferun::scene {

void TranslationParticleAffector::deserializeNode(const Node& node)
{
    if (node.first == "translations") {
        readKeys(node, "translation", translations);
    } else {
        ParticleAffector::deserializeNode(node);
    }
}

void TranslationParticleAffector::affect(std::vector<Particle>& particles, double frameTime)
{
    FERUN_ASSERT(translations.size() >= 2);
    const auto step = static_cast<float>(frameTime);
    for (Particle& particle : particles) {
        std::size_t index = 0;
        float t = 0;
        if (!findInterval(translations, particle, index, t)) {
            continue;
        }
        const ferun::core::Vector velocity =
            ferun::core::Vector::lerp(translations[index].value, translations[index + 1].value, t);
        particle.position += velocity * step;
    }
}

} // namespace ferun::scene
