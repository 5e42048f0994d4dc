#include "Brennix/World/Quest/Objective/Player/AccumulateResources.h"

#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>

namespace brennix::world::quest::objective {

AccumulateResources::AccumulateResources(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void AccumulateResources::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.decode(accumulated);
    }
}

void AccumulateResources::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else if (node.first == "checkTotal") {
        data->checkTotal = readValue<bool>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

void AccumulateResources::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.encode(accumulated);
    }
}

std::string AccumulateResources::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(), {toText(std::round(accumulated)), ferun::core::toString(data->count)});
}

void AccumulateResources::start()
{
    Objective::start();
    setAccumulated(data->checkTotal ? getTotalAmount() : accumulated);
}

void AccumulateResources::processTurn()
{
    setAccumulated(data->checkTotal ? getTotalAmount() : accumulated + getAmountPerTurn());
}

void AccumulateResources::setAccumulated(double value)
{
    const double target = static_cast<double>(data->count);
    accumulated = std::min(value, target);
    if (accumulated >= target) {
        complete();
    } else {
        setUpdated();
    }
}

} // namespace brennix::world::quest::objective
