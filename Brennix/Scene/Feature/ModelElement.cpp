#include "Brennix/Scene/Feature/ModelElement.h"

#include "Ferun/Core/Math.h"
#include "Ferun/Scene/Component.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::scene::feature {

ModelElement ModelElement::read(const ferun::core::Serializable::Node& node, bool withMesh)
{
    const boost::property_tree::ptree& element = node.second;
    ModelElement read;
    if (withMesh) {
        read.mesh = element.get<std::string>("<xmlattr>.mesh");
    }
    read.position = element.get<std::string>("<xmlattr>.position");
    read.rotation = element.get<std::string>("<xmlattr>.rotation");
    read.scale = element.get<std::string>("<xmlattr>.scale");
    return read;
}

ferun::core::Matrix ModelElement::getTransformation() const
{
    return ferun::core::Math::getTranslationMatrix(position) * ferun::scene::Component::getRotationMatrix(rotation) *
           ferun::core::Math::getScalingMatrix(scale);
}

} // namespace brennix::scene::feature
