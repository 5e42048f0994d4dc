#pragma once

#include "Ferun/Core/Serializable.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Particle.h"

#include <string>
#include <vector>

namespace ferun::scene {

// Changes every live particle of its system once a frame, after the particles have aged and
// moved, in the order the system lists its affectors. Configured from its scene XML element.
// The keyed kinds interpolate a value over each particle's life between keys placed at
// fractions of it.
class ParticleAffector : public ferun::core::Serializable {
public:
    // A value at a fraction of a particle's life (age / lifetime).
    struct Key {
        float progress = 0;
        ferun::core::Vector value;
    };

    using ferun::core::Serializable::deserialize;

    virtual void affect(std::vector<Particle>& particles, double frameTime) = 0;

protected:
    // The Vector text of an element or attribute, read over (0, 0, 0, 1).
    static ferun::core::Vector readVector(const Node& node);
    // Empties the keys, then reads every child of that name with its required "value" and
    // "progress" attributes (other children are ignored) and sorts them by progress; keys of
    // equal progress keep their order in the file.
    static void readKeys(const Node& node, const std::string& childName, std::vector<Key>& keys);
    // The first pair of neighbouring keys whose progress spans the particle's fraction of its
    // life, and the weight of the second; false when the fraction lies outside the keys.
    static bool findInterval(const std::vector<Key>& keys, const Particle& particle, std::size_t& index, float& weight);
};

} // namespace ferun::scene
