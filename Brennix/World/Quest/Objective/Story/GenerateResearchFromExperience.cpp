#include "Brennix/World/Quest/Objective/Story/GenerateResearchFromExperience.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

GenerateResearchFromExperience::GenerateResearchFromExperience(Stage& stage)
    : CountingObjective(stage), data(std::make_shared<Data>())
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

void GenerateResearchFromExperience::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void GenerateResearchFromExperience::removeFromListeners()
{
    getWorld().getUnitManager().getListeners().remove(*this);
}

std::string GenerateResearchFromExperience::getDescription() const
{
    return describeProgress(getOwnDescriptionKey());
}

void GenerateResearchFromExperience::onMessage(const UnitGeneratedResearchFromExperienceMessage& message)
{
    // Only the quest's own player's units count.
    const Unit* unit = message.findEntity();
    if (unit == nullptr || unit->findPlayer() != &getPlayer()) {
        return;
    }
    countOne();
}

} // namespace brennix::world::quest::objective
