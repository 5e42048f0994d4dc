#include "Brennix/World/Quest/Objective/Story/ClaimLumveyGateWithMiravelle.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

void ClaimLumveyGateWithMiravelle::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 2) {
        Unit* gate = nullptr;
        packet.decodeEntity(gate, getWorld().getUnitManager());
        if (packet.isValid()) {
            gateID = gate != nullptr ? gate->getID() : noUnit;
        }
    }
}

void ClaimLumveyGateWithMiravelle::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 2) {
        packet.encode(findGate() != nullptr ? static_cast<std::int32_t>(gateID) : std::int32_t{-1});
    }
}

void ClaimLumveyGateWithMiravelle::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void ClaimLumveyGateWithMiravelle::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

void ClaimLumveyGateWithMiravelle::start()
{
    // The gate first: a start that fails leaves nothing listening.
    gateID = getWorld().getUnitManager().getByToken(getPlayer().getToken() + "Gate").getID();
    Objective::start();
}

void ClaimLumveyGateWithMiravelle::onMessage(const UnitUpdatedMessage& message)
{
    Unit* unit = message.findEntity();
    const Unit* gate = findGate();
    if (unit == nullptr || gate == nullptr || unit->findPlayer() != &getPlayer() || unit->findType() == nullptr ||
        unit->findType()->getName() != "VowsOfValsennet/SaintMiravelle") {
        return;
    }
    const Tile* tile = unit->findTile();
    const Tile* gateTile = gate->findTile();
    if (tile == nullptr || gateTile == nullptr || tile == gateTile || tile->getDistance(*gateTile) != 1) {
        return;
    }
    unit->setToken(getPlayer().getToken() + "Miravelle");
    complete();
}

void ClaimLumveyGateWithMiravelle::onMessage(const UnitRemovedMessage& message)
{
    if (message.findEntity() != nullptr && message.findEntity()->getID() == gateID) {
        gateID = noUnit;
    }
}

Unit* ClaimLumveyGateWithMiravelle::findGate() const
{
    return gateID != noUnit ? getWorld().getUnitManager().find(gateID) : nullptr;
}

} // namespace brennix::world::quest::objective
