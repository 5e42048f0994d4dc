#include "Brennix/World/Quest/Objective/Player/ProduceResourcesPerTurn.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace brennix::world::quest::objective {

ProduceResourcesPerTurn::ProduceResourcesPerTurn(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void ProduceResourcesPerTurn::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

void ProduceResourcesPerTurn::addToListeners() { getWorld().getPlayerManager().getListeners().add(*this); }

void ProduceResourcesPerTurn::removeFromListeners() { getWorld().getPlayerManager().getListeners().remove(*this); }

std::string ProduceResourcesPerTurn::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(), {ferun::core::toString(data->count),
                                                      toText(std::round(getResourcesPerTurn())),
                                                      isCompleted() ? "1" : "0"});
}

void ProduceResourcesPerTurn::start()
{
    Objective::start();
    test();
}

void ProduceResourcesPerTurn::onMessage(const PlayerUpdatedMessage& message)
{
    if (message.findEntity() == &getPlayer()) {
        test();
    }
}

void ProduceResourcesPerTurn::test()
{
    if (getResourcesPerTurn() >= static_cast<double>(data->count)) {
        complete();
    } else {
        setUpdated();
    }
}

} // namespace brennix::world::quest::objective
