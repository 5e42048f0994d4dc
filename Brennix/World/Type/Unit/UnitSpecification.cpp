#include "Brennix/World/Type/Unit/UnitSpecification.h"

#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

UnitSpecification::UnitSpecification(World& world) : world(&world) {}

UnitSpecification::UnitSpecification(const UnitType& type) : type(&type), world(&type.getWorld()) {}

void UnitSpecification::deserialize(const Node& node)
{
    ferun::core::Serializable::deserialize(node);
    if (rankMin > rankMax) {
        FERUN_THROW("Invalid rank range: rankMin " + ferun::core::toString(rankMin) + " exceeds rankMax " +
                    ferun::core::toString(rankMax) + (type != nullptr ? " for \"" + type->getName() + "\"." : "."));
    }
}

void UnitSpecification::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const boost::property_tree::ptree& value = node.second;
    if (key == "capturable") {
        capturable = readValue<bool>(value);
    } else if (key == "count") {
        count = readValue<std::uint32_t>(value);
    } else if (key == "name") {
        name = value.data();
    } else if (key == "rankMin") {
        rankMin = readValue<std::uint32_t>(value);
    } else if (key == "rankMax") {
        rankMax = readValue<std::uint32_t>(value);
    } else if (key == "token") {
        token = value.data();
    } else if (key == "type") {
        type = &unitTypeManagerOf(*world).get(value.data(), true);
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

const UnitType& UnitSpecification::getType() const
{
    FERUN_ASSERT(type);
    return *type;
}

void UnitSpecification::setRanks(std::uint32_t minimum, std::uint32_t maximum)
{
    FERUN_ASSERT(minimum <= maximum);
    rankMin = minimum;
    rankMax = maximum;
}

} // namespace brennix::world
