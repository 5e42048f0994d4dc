#include "Brennix/World/Model/OssurnTombModel.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void OssurnTombModel::deserializeNode(const Node& node)
{
    if (node.first == "effectBlueprint") {
        effectBlueprint = node.second.data();
    } else {
        FeatureModel::deserializeNode(node);
    }
}

} // namespace brennix::world
