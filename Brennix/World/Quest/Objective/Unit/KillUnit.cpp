#include "Brennix/World/Quest/Objective/Unit/KillUnit.h"

#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

KillUnit::KillUnit(Stage& stage) : CountingObjective(stage), data(std::make_shared<Data>()) {}

void KillUnit::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else if (key == "highlight") {
        data->highlight = readValue<bool>(node.second);
    } else if (key == "native") {
        data->native = readValue<bool>(node.second);
    } else if (key == "unitType") {
        data->unitType = &getWorld().getUnitTypeManager().get(node.second.data(), true);
    } else {
        Objective::deserializeNode(node);
    }
}

void KillUnit::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void KillUnit::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

std::string KillUnit::getDescription() const
{
    const std::string name = getData().name;
    if (data->native) {
        return describeProgress(name + "NativeDescription");
    }
    return describeProgress(name + "Description", {getUnitTypeName()});
}

std::vector<Tile*> KillUnit::getTiles() const
{
    std::vector<Tile*> tiles;
    if (!data->highlight || data->unitType == nullptr) {
        return tiles;
    }
    const Player& player = getPlayer();
    for (const Unit* unit : getWorld().getUnitManager().getEntities()) {
        if (unit != nullptr && !unit->isDead() && unit->findType() == data->unitType && unit->findPlayer() != nullptr &&
            player.isEnemy(*unit->findPlayer()) && unit->findTile() != nullptr) {
            tiles.push_back(unit->findTile());
        }
    }
    return tiles;
}

void KillUnit::onMessage(const UnitKilledMessage& message)
{
    const Unit* killed = message.findEntity();
    const Actor* killer = message.getKiller();
    // A death without a known killer was dealt by nobody of the player.
    if (killed == nullptr || killer == nullptr || killer == killed) {
        return;
    }
    const Player& player = getPlayer();
    if (&killer->getPlayer() != &player || killed->findPlayer() == &player) {
        return;
    }
    const Player* owner = killed->findPlayer();
    const Faction* neutral = getWorld().getFactionManager().find("Neutral");
    const bool counts = (data->native && owner != nullptr && neutral != nullptr && owner->findFaction() == neutral) ||
                        (data->unitType != nullptr && killed->findType() == data->unitType);
    if (!counts) {
        return;
    }
    countOne();
}

void KillUnit::onMessage(const UnitUpdatedMessage& message)
{
    const Unit* unit = message.findEntity();
    if (!data->highlight || data->unitType == nullptr || unit == nullptr || unit->findType() != data->unitType ||
        unit->findPlayer() == nullptr) {
        return;
    }
    if (getPlayer().isEnemy(*unit->findPlayer())) {
        setUpdated();
    }
}

std::string KillUnit::getUnitTypeName() const
{
    return data->unitType != nullptr ? data->unitType->getLocalizedName() : std::string();
}

} // namespace brennix::world::quest::objective
