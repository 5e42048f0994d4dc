#include "Brennix/World/Effect/TileEffect.h"

#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void TileEffect::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "duration") {
        duration = readValue<double>(node.second);
    } else {
        Effect::deserializeNode(node);
    }
}

std::string TileEffect::getDescription(const ModifierParameters&) const { return {}; }

} // namespace brennix::world
