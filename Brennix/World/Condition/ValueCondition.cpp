#include "Brennix/World/Condition/ValueCondition.h"

#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void ValueCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    Comparison next = Comparison::None;
    if (key == "equal") {
        next = Comparison::Equal;
    } else if (key == "greater") {
        next = Comparison::Greater;
    } else if (key == "less") {
        next = Comparison::Less;
    } else {
        FERUN_THROW("Invalid comparison function \"" + key + "\".");
    }
    value = readValue<double>(node.second);
    comparisonFunction = next;
}

bool ValueCondition::matchesValue(double measured) const
{
    switch (comparisonFunction) {
    case Comparison::Equal:
        return measured == value;
    case Comparison::Greater:
        return measured > value;
    case Comparison::Less:
        return measured < value;
    case Comparison::None:
        break;
    }
    const bool comparisonFunction = false;
    FERUN_ASSERT(comparisonFunction);
    return false;
}

} // namespace brennix::world
