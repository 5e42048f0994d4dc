#include "Brennix/World/Model/UnitEffectModel.h"

#include "Brennix/World/Model/Model.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void UnitEffectModel::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "blueprint") {
        blueprint = node.second.data();
    } else if (key == "bone") {
        bone = node.second.data();
    } else if (key == "name") {
        name = node.second.data();
    } else if (key == "portraitRenderQueue") {
        portraitRenderQueue = node.second.data();
    } else if (key == "position") {
        position = Model::readVector(node.second.data());
    } else if (key == "renderQueue") {
        renderQueue = node.second.data();
    } else if (key == "rotation") {
        rotation = Model::readVector(node.second.data());
    } else if (key == "scale") {
        scale = Model::readVector(node.second.data());
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

} // namespace brennix::world
