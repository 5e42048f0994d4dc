#include "Brennix/World/Quest/Objective/Story/DeployFortress.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

DeployFortress::DeployFortress(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void DeployFortress::deserializeNode(const Node& node)
{
    if (node.first == "unitType") {
        data->unitType = &getWorld().getUnitTypeManager().get(node.second.data(), true);
    } else {
        Objective::deserializeNode(node);
    }
}

void DeployFortress::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 2) {
        Unit* unit = nullptr;
        packet.decodeEntity(unit, getWorld().getUnitManager());
        if (packet.isValid()) {
            unitID = unit != nullptr ? unit->getID() : noUnit;
        }
    }
}

void DeployFortress::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 2) {
        const Unit* unit = unitID != noUnit ? getWorld().getUnitManager().find(unitID) : nullptr;
        packet.encode(unit != nullptr ? static_cast<std::int32_t>(unitID) : std::int32_t{-1});
    }
}

void DeployFortress::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void DeployFortress::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

std::string DeployFortress::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(),
                             {data->unitType != nullptr ? data->unitType->getLocalizedName() : std::string(),
                              isCompleted() ? "1" : "0"});
}

void DeployFortress::processTurn() { checkDeployment(); }

void DeployFortress::start()
{
    Objective::start();
    checkDeployment();
}

void DeployFortress::onMessage(const UnitAddedMessage& message)
{
    const Unit* unit = message.findEntity();
    if (unit != nullptr && unit->findPlayer() == &getPlayer() && unit->findType() == data->unitType) {
        checkDeployment();
    }
}

void DeployFortress::onMessage(const UnitRemovedMessage& message)
{
    const Unit* unit = message.findEntity();
    if (unit != nullptr && unit->findPlayer() != nullptr && getPlayer().isEnemy(*unit->findPlayer())) {
        // The unit still stands on its tile while its removal is announced.
        checkDeployment(unit);
    }
}

void DeployFortress::checkDeployment(const Unit* leaving)
{
    const Player& player = getPlayer();
    for (const Unit* unit : getWorld().getUnitManager().getEntities()) {
        if (unit == nullptr || unit->isDead() || unit->findPlayer() != &player || unit->findType() != data->unitType ||
            unit->findTile() == nullptr) {
            continue;
        }
        const Tile& tile = *unit->findTile();
        if (isEnemyUnitNear(tile, leaving)) {
            continue;
        }
        for (const Tile* near : tile.getNeighborsInRangeCached(1)) {
            if (near != nullptr && near->getFeatureByCategory(FeatureCategory::Resource) != nullptr) {
                complete();
                return;
            }
        }
    }
}

} // namespace brennix::world::quest::objective
