#include "Brennix/World/Quest/Objective/City/ControlCity.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ControlCity::ControlCity(Stage& stage) : CountingObjective(stage), data(std::make_shared<Data>()) {}

void ControlCity::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
        FERUN_ASSERT(data->count > 0);
    } else {
        Objective::deserializeNode(node);
    }
}

void ControlCity::addToListeners() { getWorld().getCityManager().getListeners().add(*this); }

void ControlCity::removeFromListeners() { getWorld().getCityManager().getListeners().remove(*this); }

std::string ControlCity::getDescription() const
{
    return describeProgress(getOwnDescriptionKey());
}

void ControlCity::start()
{
    Objective::start();
    setProgress(static_cast<std::uint32_t>(getPlayer().getCities().size()));
    completeIfReached();
}

void ControlCity::onMessage(const CityFoundedMessage& message)
{
    const City* city = message.findEntity();
    if (city == nullptr || city->findPlayer() != &getPlayer()) {
        return;
    }
    countOne();
}

void ControlCity::onMessage(const CityRemovedMessage& message)
{
    const City* city = message.findEntity();
    if (city == nullptr || city->findPlayer() != &getPlayer()) {
        return;
    }
    // A city gained without being founded and then lost was never counted: the count stops at 0.
    countOneLess();
}

} // namespace brennix::world::quest::objective
