#include "Brennix/World/Quest/Objective/Map/KillCamp.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

KillCamp::KillCamp(Stage& stage) : CampObjective(stage), data(std::make_shared<Data>()) {}

void KillCamp::deserializeNode(const Node& node)
{
    if (node.first == "bossKillCompletes") {
        data->bossKillCompletes = readValue<bool>(node.second);
    } else {
        CampObjective::deserializeNode(node);
    }
}

std::string KillCamp::getDescription() const
{
    if (getCampData().turns == 0) {
        return Objective::getDescription();
    }
    return formatDescription(getData().name + "WithTurnLimitDescription",
                             {isCompleted() ? "1" : "0", ferun::core::toString(getTurnsLeft())});
}

std::vector<Tile*> KillCamp::getTiles() const
{
    if (isCompleted() || getTile() == nullptr) {
        return {};
    }
    return {getTile()};
}

void KillCamp::onMessage(const UnitRemovedMessage& message)
{
    const Unit* unit = message.findEntity();
    if (unit != nullptr && isCampFallenBy(*unit)) {
        complete();
    }
}

void KillCamp::onMessage(const UnitPlayerUpdatedMessage& message)
{
    const Unit& unit = message.getEntity();
    if (!isCampUnit(unit) || unit.findPlayer() != &getPlayer()) {
        return;
    }
    if ((data->bossKillCompletes && isLeader(unit)) || !isDefended()) {
        complete();
    }
}

bool KillCamp::isDefended() const
{
    const Player& player = getPlayer();
    for (const Unit* unit : findUnits()) {
        if (!unit->isCapturable() && &unit->getPlayer() != &player) {
            return true;
        }
    }
    return false;
}

bool KillCamp::isCampFallenBy(const Unit& unit)
{
    if (!isCampUnit(unit)) {
        return false;
    }
    const bool leader = data->bossKillCompletes && isLeader(unit);
    dropUnit(unit);
    return leader || !isDefended();
}

} // namespace brennix::world::quest::objective
