#include "Brennix/World/Model/Model.h"

#include "Ferun/Core/Exception.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

ferun::core::Vector Model::readVector(const std::string& text)
{
    ferun::core::Vector vector;
    vector = text;
    return vector;
}

void Model::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "blueprint") {
        blueprint = node.second.data();
    } else if (key == "depthMaterial") {
        depthMaterial = node.second.data();
    } else if (key == "flow") {
        flow = readValue<bool>(node.second);
    } else if (key == "material") {
        material = node.second.data();
    } else if (key == "mesh") {
        mesh = node.second.data();
    } else if (key == "position") {
        position = readVector(node.second.data());
    } else if (key == "scale") {
        scale = readVector(node.second.data());
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

} // namespace brennix::world
