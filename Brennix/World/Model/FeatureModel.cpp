#include "Brennix/World/Model/FeatureModel.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void FeatureModel::deserializeNode(const Node& node)
{
    if (node.first == "groundFlow") {
        groundFlow = readValue<bool>(node.second);
    } else if (node.first == "groundMaterial") {
        groundMaterial = node.second.data();
    } else {
        Model::deserializeNode(node);
    }
}

} // namespace brennix::world
