#include "Ferun/Core/Serializable.h"

#include "Ferun/Core/Logger.h"

#include <boost/property_tree/ptree.hpp>

namespace ferun::core {

namespace {
// The reader stores an element's attributes under this one child, placed before the elements.
const std::string attributesName = "<xmlattr>";
} // namespace

void Serializable::deserialize(const Node& node)
{
    for (const Node& child : node.second) {
        if (child.first == attributesName) {
            for (const Node& attribute : child.second) {
                deserializeNode(attribute);
            }
        } else {
            deserializeNode(child);
        }
    }
}

void Serializable::deserialize(Packet&) {}

void Serializable::deserializeNode(const Node& node)
{
    FERUN_LOG_WARNING("Invalid node \"" + node.first + "\".");
}

void Serializable::serialize(Packet&) const {}

const std::string& Serializable::getNodeName(const Node& node) { return node.first; }

const std::string& Serializable::getNodeText(const Node& node) { return node.second.data(); }

} // namespace ferun::core
