#include "Brennix/World/Quest/Objective/Map/DefendTile.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

DefendTile::DefendTile(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void DefendTile::deserializeNode(const Node& node)
{
    if (node.first == "turns") {
        data->turns = readValue<std::uint32_t>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

void DefendTile::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        packet.decode(turnsLeft);
    }
    tile.deserialize(getWorld(), packet);
}

void DefendTile::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        packet.encode(turnsLeft);
    }
    tile.serialize(getWorld(), packet);
}

void DefendTile::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void DefendTile::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

std::string DefendTile::getDescription() const
{
    if (data->turns == 0) {
        return Objective::getDescription();
    }
    return formatDescription(getData().name + "WithTurnLimitDescription",
                             {ferun::core::toString(turnsLeft), isCompleted() ? "1" : "0"});
}

std::vector<Tile*> DefendTile::getTiles() const { return tile.asList(); }

void DefendTile::processTurn()
{
    if (turnsLeft == 0) {
        return;
    }
    --turnsLeft;
    if (turnsLeft == 0) {
        complete();
    } else {
        setUpdated();
    }
}

void DefendTile::start()
{
    tile.set(selectTile());
    turnsLeft = data->turns;
    Objective::start();
}

void DefendTile::onMessage(const UnitUpdatedMessage& message)
{
    const Unit* unit = message.findEntity();
    if (tile.get() == nullptr || unit == nullptr || unit->findTile() != tile.get() || unit->findPlayer() == nullptr) {
        return;
    }
    if (getPlayer().isEnemy(*unit->findPlayer())) {
        getPlayer().lose();
    }
}

} // namespace brennix::world::quest::objective
