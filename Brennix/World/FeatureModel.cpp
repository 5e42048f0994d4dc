#include "Brennix/World/FeatureModel.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void FeatureModel::deserializeNode(const Node& node)
{
    if (node.first == "groundFlow") {
        groundFlow = node.second.get_value<bool>();
    } else if (node.first == "groundMaterial") {
        groundMaterial = node.second.data();
    } else {
        Model::deserializeNode(node);
    }
}

} // namespace brennix::world
