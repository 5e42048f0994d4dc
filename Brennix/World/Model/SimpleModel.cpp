#include "Brennix/World/Model/SimpleModel.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void SimpleModel::deserializeNode(const Node& node)
{
    if (node.first == "explorationEffectBlueprint") {
        explorationEffectBlueprint = node.second.data();
    } else {
        FeatureModel::deserializeNode(node);
    }
}

} // namespace brennix::world
