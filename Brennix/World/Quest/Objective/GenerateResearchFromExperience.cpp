#include "Brennix/World/Quest/Objective/GenerateResearchFromExperience.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/XMLValue.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

GenerateResearchFromExperience::GenerateResearchFromExperience(Stage& stage)
    : Objective(stage), data(std::make_shared<Data>())
{
}

void GenerateResearchFromExperience::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

void GenerateResearchFromExperience::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.decode(progress);
    }
}

void GenerateResearchFromExperience::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.encode(progress);
    }
}

void GenerateResearchFromExperience::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void GenerateResearchFromExperience::removeFromListeners()
{
    getWorld().getUnitManager().getListeners().remove(*this);
}

std::string GenerateResearchFromExperience::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(), {ferun::core::toString(progress), ferun::core::toString(data->count)});
}

void GenerateResearchFromExperience::onMessage(const UnitGeneratedResearchFromExperienceMessage& message)
{
    // Only the quest's own player's units count.
    const Unit* unit = message.findEntity();
    if (unit == nullptr || unit->findPlayer() != &getPlayer()) {
        return;
    }
    ++progress;
    if (progress < data->count) {
        setUpdated();
    } else {
        complete();
    }
}

} // namespace brennix::world::quest::objective
