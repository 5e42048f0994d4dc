#include "Brennix/World/Quest/Objective/ControlCity.h"

#include "Brennix/World/City.h"
#include "Brennix/World/CityManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Brennix/World/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ControlCity::ControlCity(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void ControlCity::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
        FERUN_ASSERT(data->count > 0);
    } else {
        Objective::deserializeNode(node);
    }
}

void ControlCity::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.decode(progress);
    }
}

void ControlCity::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.encode(progress);
    }
}

void ControlCity::addToListeners() { getWorld().getCityManager().getListeners().add(*this); }

void ControlCity::removeFromListeners() { getWorld().getCityManager().getListeners().remove(*this); }

std::string ControlCity::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(), {ferun::core::toString(progress), ferun::core::toString(data->count)});
}

void ControlCity::start()
{
    Objective::start();
    progress = static_cast<std::uint32_t>(getPlayer().getCities().size());
    if (progress >= data->count) {
        complete();
    }
}

void ControlCity::onMessage(const CityFoundedMessage& message)
{
    const City* city = message.findEntity();
    if (city == nullptr || city->findPlayer() != &getPlayer()) {
        return;
    }
    ++progress;
    if (progress < data->count) {
        setUpdated();
    } else {
        complete();
    }
}

void ControlCity::onMessage(const CityRemovedMessage& message)
{
    const City* city = message.findEntity();
    if (city == nullptr || city->findPlayer() != &getPlayer()) {
        return;
    }
    // A city gained without being founded and then lost was never counted: the count stops at 0.
    if (progress > 0) {
        --progress;
    }
    setUpdated();
}

} // namespace brennix::world::quest::objective
