#include "Ferun/Scene/ParticleAffector.h"

#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace ferun::scene {

ferun::core::Vector ParticleAffector::readVector(const Node& node)
{
    ferun::core::Vector value(0, 0, 0, 1);
    value = node.second.data();
    return value;
}

void ParticleAffector::readKeys(const Node& node, const std::string& childName, std::vector<Key>& keys)
{
    keys.clear();
    for (const Node& child : node.second) {
        if (child.first != childName) {
            continue;
        }
        Key key;
        key.value = ferun::core::Vector(0, 0, 0, 1);
        // Both are required: a missing one throws the tree's "No such node" error.
        key.value = child.second.get<std::string>("<xmlattr>.value");
        key.progress = ferun::core::toFloat(child.second.get<std::string>("<xmlattr>.progress"));
        keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& left, const Key& right) {
        return left.progress < right.progress;
    });
}

bool ParticleAffector::findInterval(const std::vector<Key>& keys, const Particle& particle, std::size_t& index,
                                    float& weight)
{
    const float fraction = particle.age / particle.lifetime;
    for (std::size_t first = 0; first + 1 < keys.size(); ++first) {
        const float from = keys[first].progress;
        const float to = keys[first + 1].progress;
        if (from <= fraction && fraction <= to) {
            index = first;
            // Two keys at one point in a life: the first holds there, without a division by 0.
            weight = to > from ? (fraction - from) / (to - from) : 0.0f;
            return true;
        }
    }
    return false;
}

} // namespace ferun::scene
