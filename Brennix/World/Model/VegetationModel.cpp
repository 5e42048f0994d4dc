#include "Brennix/World/Model/VegetationModel.h"

#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void VegetationModel::deserializeNode(const Node& node)
{
    if (node.first == "effectBlueprint") {
        effectBlueprint = node.second.data();
    } else if (node.first == "effectEmitterBlueprint") {
        effectEmitterBlueprint = node.second.data();
    } else {
        FeatureModel::deserializeNode(node);
    }
}

void VegetationModel::deserialize(const Node& node)
{
    FeatureModel::deserialize(node);
    if (effectBlueprint.empty() != effectEmitterBlueprint.empty()) {
        FERUN_THROW(effectBlueprint.empty() ? "The emitter \"" + effectEmitterBlueprint + "\" has no effect blueprint."
                                            : "The effect \"" + effectBlueprint + "\" has no emitter blueprint.");
    }
}

} // namespace brennix::world
