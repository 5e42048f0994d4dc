#include "Brennix/World/Quest/Objective/Story/InfiltrateCamp.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

InfiltrateCamp::InfiltrateCamp(Stage& stage) : CampObjective(stage), data(std::make_shared<Data>()) {}

void InfiltrateCamp::deserializeNode(const Node& node)
{
    if (node.first == "infiltrationUnitCount") {
        data->infiltrationUnitCount = readValue<std::uint32_t>(node.second);
    } else if (node.first == "infiltrationUnitType") {
        data->infiltrationUnitType = &getWorld().getUnitTypeManager().get(node.second.data(), true);
    } else {
        CampObjective::deserializeNode(node);
    }
}

std::string InfiltrateCamp::getDescription() const
{
    const UnitType* type = data->infiltrationUnitType;
    return formatDescription(getData().name + "WithUnitTypeDescription",
                             {type != nullptr ? type->getLocalizedName() : std::string(),
                              ferun::core::toString(progress), ferun::core::toString(data->infiltrationUnitCount)});
}

std::vector<Tile*> InfiltrateCamp::getTiles() const
{
    if (getTile() == nullptr) {
        return {};
    }
    return {getTile()};
}

void InfiltrateCamp::onMessage(const UnitUpdatedMessage& message)
{
    Unit* unit = message.findEntity();
    const Tile* camp = getTile();
    if (unit == nullptr || camp == nullptr || &unit->getPlayer() != &getPlayer() ||
        data->infiltrationUnitType == nullptr || unit->findType() != data->infiltrationUnitType) {
        return;
    }
    if (!unit->getCurrentOrder().getAction().isIdle()) {
        return;
    }
    const Tile* tile = unit->findTile();
    if (tile == nullptr || tile == camp || tile->getDistance(*camp) != 1) {
        return;
    }
    // Only a unit that really goes in counts.
    if (unit->getActions().find("Disappear") == nullptr) {
        FERUN_LOG_WARNING("Unit \"" + unit->getType().getName() + "\" cannot enter the camp: it has no action \"Disappear\".");
        return;
    }
    unit->setOrderByActionName("Disappear", nullptr);
    ++progress;
    if (progress < data->infiltrationUnitCount) {
        setUpdated();
    } else {
        complete();
    }
}

void InfiltrateCamp::onMessage(const UnitRemovedMessage& message)
{
    const Unit* unit = message.findEntity();
    if (unit == nullptr) {
        return;
    }
    const bool leader = isLeader(*unit);
    dropUnit(*unit);
    if (leader) {
        getPlayer().lose();
    }
}

void InfiltrateCamp::serializeCounters(ferun::core::Packet& packet) const { packet.encode(progress); }

void InfiltrateCamp::deserializeCounters(ferun::core::Packet& packet) { packet.decode(progress); }

} // namespace brennix::world::quest::objective
