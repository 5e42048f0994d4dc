#include "Brennix/World/Model/UnitModelFactory.h"

#include "Brennix/World/Model/GenericModel.h"
#include "Brennix/World/Model/LumveyGateModel.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

std::unique_ptr<UnitModel> UnitModelFactory::create(const ferun::core::Serializable::Node& node)
{
    std::unique_ptr<UnitModel> model;
    if (node.first == "unit") {
        model = std::make_unique<GenericModel<UnitModel, UnitModelFactory>>();
    } else if (node.first == "structureUnit") {
        model = std::make_unique<GenericModel<StructureUnitModel, UnitModelFactory>>();
    } else if (node.first == "lumveyGate") {
        model = std::make_unique<GenericModel<LumveyGateModel, UnitModelFactory>>();
    } else {
        FERUN_THROW("Invalid unit model \"" + node.first + "\".");
    }
    model->deserialize(node);
    FERUN_ASSERT(!model->getExplosionsBone().empty() || !model->getBloodBone().empty());
    return model;
}

} // namespace brennix::world
