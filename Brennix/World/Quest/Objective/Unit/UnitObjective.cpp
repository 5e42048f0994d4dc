#include "Brennix/World/Quest/Objective/Unit/UnitObjective.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

UnitObjective::UnitObjective(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void UnitObjective::deserializeNode(const Node& node)
{
    if (node.first == "token") {
        data->token = node.second.data();
    } else {
        Objective::deserializeNode(node);
    }
}

void UnitObjective::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        packet.decode(unitName);
    } else if (pass == 2) {
        std::uint32_t id = noUnit;
        packet.decode(id);
        if (packet.isValid()) {
            // An id that names no unit (−1 among them) reads as none.
            unitID = getWorld().getUnitManager().find(id) != nullptr ? id : noUnit;
        }
    }
}

void UnitObjective::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        packet.encode(unitName);
    } else if (pass == 2) {
        const Unit* unit = findUnit();
        packet.encode(unit != nullptr ? static_cast<std::int32_t>(unitID) : std::int32_t{-1});
    }
}

void UnitObjective::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void UnitObjective::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

std::string UnitObjective::getDescription() const
{
    if (unitID == noUnit) {
        return {};
    }
    return formatDescription(getData().descriptionName, {unitName, isCompleted() ? "1" : "0"});
}

std::vector<Tile*> UnitObjective::getTiles() const
{
    const Unit* unit = findUnit();
    if (unit == nullptr || unit->findTile() == nullptr) {
        return {};
    }
    return {unit->findTile()};
}

void UnitObjective::start()
{
    FERUN_ASSERT(!data->token.empty());
    Unit& unit = getWorld().getUnitManager().getByToken(getPlayer().getToken() + data->token);
    unitID = unit.getID();
    unitName = unit.getName();
    Objective::start();
}

Unit* UnitObjective::findUnit() const
{
    return unitID != noUnit ? getWorld().getUnitManager().find(unitID) : nullptr;
}

bool UnitObjective::isAbout(const Unit* unit) const { return unit != nullptr && unitID != noUnit && unit->getID() == unitID; }

void UnitObjective::setUnit(const Unit* unit) { unitID = unit != nullptr ? unit->getID() : noUnit; }

Unit& UnitObjective::getUnit() const
{
    Unit* unit = findUnit();
    FERUN_ASSERT(unit);
    return *unit;
}

} // namespace brennix::world::quest::objective
