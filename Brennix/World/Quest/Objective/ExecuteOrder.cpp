#include "Brennix/World/Quest/Objective/ExecuteOrder.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ExecuteOrder::ExecuteOrder(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void ExecuteOrder::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else if (node.first == "description") {
        data->description = node.second.data();
    } else if (node.first == "name") {
        data->name = node.second.data();
    } else {
        Objective::deserializeNode(node);
    }
}

void ExecuteOrder::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.decode(executedCount);
    }
}

void ExecuteOrder::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.encode(executedCount);
    }
}

std::string ExecuteOrder::getDescription() const
{
    return formatDescription(data->description, {getWorld().getLanguage().get("Actions/" + data->name, true),
                                                 ferun::core::toString(executedCount),
                                                 ferun::core::toString(data->count)});
}

void ExecuteOrder::count(const Player* owner, const Order& order)
{
    if (owner == nullptr || owner != &getPlayer()) {
        return;
    }
    const action::Action* action = order.findAction();
    if (action == nullptr || action->getData().getName() != data->name) {
        return;
    }
    ++executedCount;
    if (executedCount >= data->count) {
        complete();
    } else {
        setUpdated();
    }
}

} // namespace brennix::world::quest::objective
