#include "Brennix/World/Quest/Objective/Unit/AccumulateKillExperience.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

AccumulateKillExperience::AccumulateKillExperience(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void AccumulateKillExperience::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.decode(accumulatedExperience);
    }
}

void AccumulateKillExperience::deserializeNode(const Node& node)
{
    if (node.first == "experience") {
        data->experience = readValue<double>(node.second);
        FERUN_ASSERT(data->experience > 0);
    } else {
        Objective::deserializeNode(node);
    }
}

void AccumulateKillExperience::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.encode(accumulatedExperience);
    }
}

void AccumulateKillExperience::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void AccumulateKillExperience::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

std::string AccumulateKillExperience::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(), {toText(accumulatedExperience), toText(data->experience)});
}

void AccumulateKillExperience::onMessage(const UnitKilledMessage& message)
{
    const Unit* killed = message.findEntity();
    if (killed == nullptr) {
        return;
    }
    const Player& player = getPlayer();
    const Actor* killer = message.getKiller();
    const bool counts =
        killed->findPlayer() == &player || (killer != nullptr && killer->findPlayer() == &player);
    if (!counts) {
        return;
    }
    accumulatedExperience += killed->getDeathExperience();
    if (accumulatedExperience >= data->experience) {
        complete();
    } else {
        setUpdated();
    }
}

} // namespace brennix::world::quest::objective
