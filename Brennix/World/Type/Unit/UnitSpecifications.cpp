#include "Brennix/World/Type/Unit/UnitSpecifications.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void UnitSpecifications::deserializeNode(const Node& node)
{
    if (node.first == "unit") {
        UnitSpecification specification(*world);
        specification.deserialize(node);
        specifications.push_back(std::move(specification));
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

} // namespace brennix::world
