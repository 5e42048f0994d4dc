#include "Brennix/World/Action/UnitAction.h"

#include "Brennix/World/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::action {

UnitAction::UnitAction(World& world) : Action(world), unitData(std::make_shared<Data>()) {}

UnitAction::UnitAction(const UnitAction& other) = default;

UnitAction::~UnitAction() = default;

void UnitAction::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "consumedActionPoints") {
        unitData->consumedActionPoints = readValue<double>(node.second);
    } else if (key == "consumedMovement") {
        unitData->consumedMovement = readValue<double>(node.second);
    } else if (key == "requiredActionPoints") {
        unitData->requiredActionPoints = readValue<double>(node.second);
    } else if (key == "requiredMovement") {
        unitData->requiredMovement = readValue<double>(node.second);
    } else if (key == "usableInTransport") {
        unitData->usableInTransport = readValue<bool>(node.second);
    } else {
        Action::deserializeNode(node);
    }
}

} // namespace brennix::world::action
