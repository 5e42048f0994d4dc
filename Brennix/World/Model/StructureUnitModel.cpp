#include "Brennix/World/Model/StructureUnitModel.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void StructureUnitModel::deserializeNode(const Node& node)
{
    if (node.first == "groundMaterial") {
        groundMaterial = node.second.data();
    } else {
        UnitModel::deserializeNode(node);
    }
}

} // namespace brennix::world
