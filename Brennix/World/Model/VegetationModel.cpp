#include "Brennix/World/Model/VegetationModel.h"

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

} // namespace brennix::world
