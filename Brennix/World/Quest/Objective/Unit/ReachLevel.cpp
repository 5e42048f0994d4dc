#include "Brennix/World/Quest/Objective/Unit/ReachLevel.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ReachLevel::ReachLevel(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void ReachLevel::deserializeNode(const Node& node)
{
    if (node.first == "level") {
        data->level = readValue<std::uint32_t>(node.second);
    } else if (node.first == "unitType") {
        data->unitType = &getWorld().getUnitTypeManager().get(node.second.data(), true);
    } else {
        Objective::deserializeNode(node);
    }
}

void ReachLevel::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void ReachLevel::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

std::string ReachLevel::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(),
                             {data->unitType != nullptr ? data->unitType->getLocalizedName() : std::string(),
                              ferun::core::toString(data->level + 1), isCompleted() ? "1" : "0"});
}

void ReachLevel::onMessage(const UnitUpdatedMessage& message)
{
    const Unit* unit = message.findEntity();
    if (unit == nullptr || data->unitType == nullptr || unit->findPlayer() != &getPlayer() ||
        &unit->getType() != data->unitType) {
        return;
    }
    if (unit->getLevel() >= 0 && static_cast<std::uint32_t>(unit->getLevel()) >= data->level) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
