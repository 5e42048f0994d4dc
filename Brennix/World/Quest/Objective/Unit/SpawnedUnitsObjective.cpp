#include "Brennix/World/Quest/Objective/Unit/SpawnedUnitsObjective.h"

#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Condition/SpawnLocationNearCityTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world::quest::objective {

SpawnedUnitsObjective::SpawnedUnitsObjective(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void SpawnedUnitsObjective::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else if (node.first == "unitType") {
        data->unitType = &getWorld().getUnitTypeManager().get(node.second.data(), true);
    } else {
        Objective::deserializeNode(node);
    }
}

void SpawnedUnitsObjective::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() != 2) {
        return;
    }
    const UnitManager& units = getWorld().getUnitManager();
    const std::vector<Unit*> done = deserializeEntityPointers<Unit>(packet, units);
    const std::vector<Unit*> pending = deserializeEntityPointers<Unit>(packet, units);
    if (!packet.isValid()) {
        return;
    }
    doneUnits.clear();
    for (const Unit* unit : done) {
        doneUnits.push_back(unit != nullptr ? unit->getID() : noUnit);
    }
    pendingUnits.clear();
    for (const Unit* unit : pending) {
        if (unit != nullptr) {
            pendingUnits.push_back(unit->getID());
        }
    }
}

void SpawnedUnitsObjective::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() != 2) {
        return;
    }
    const UnitManager& units = getWorld().getUnitManager();
    const auto resolve = [&units](const std::vector<std::uint32_t>& ids) {
        std::vector<Unit*> entries;
        for (const std::uint32_t id : ids) {
            entries.push_back(id != noUnit ? units.find(id) : nullptr);
        }
        return entries;
    };
    serializeEntityPointers(packet, resolve(doneUnits));
    serializeEntityPointers(packet, resolve(pendingUnits));
}

std::string SpawnedUnitsObjective::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(), {ferun::core::toString(doneUnits.size()),
                                                      ferun::core::toString(doneUnits.size() + pendingUnits.size())});
}

std::vector<Tile*> SpawnedUnitsObjective::getTiles() const
{
    std::vector<Tile*> tiles;
    for (const Unit* unit : findPendingUnits()) {
        if (unit->findTile() != nullptr) {
            tiles.push_back(unit->findTile());
        }
    }
    return tiles;
}

void SpawnedUnitsObjective::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void SpawnedUnitsObjective::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

void SpawnedUnitsObjective::onMessage(const UnitRemovedMessage& message)
{
    const Unit* unit = message.findEntity();
    if (unit == nullptr) {
        return;
    }
    // A done unit keeps its place in the count, but its id may soon name another unit.
    std::replace(doneUnits.begin(), doneUnits.end(), unit->getID(), noUnit);
    if (dropPending(*unit)) {
        onPendingChanged();
    }
}

std::vector<Unit*> SpawnedUnitsObjective::findPendingUnits() const
{
    std::vector<Unit*> units;
    for (const std::uint32_t id : pendingUnits) {
        if (Unit* unit = getWorld().getUnitManager().find(id)) {
            units.push_back(unit);
        }
    }
    return units;
}

void SpawnedUnitsObjective::spawnUnits(UnitSpawner& spawner)
{
    FERUN_ASSERT(data->unitType);
    FERUN_ASSERT(data->count > 0);
    SpawnLocationNearCityTileSelector selector(getPlayer(), spawner);
    selector.initialize();
    for (std::uint32_t index = 0; index < data->count; ++index) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        pendingUnits.push_back(spawner.spawnRandomlyOnTile(*tile).getID());
    }
}

bool SpawnedUnitsObjective::isPending(const Unit& unit) const
{
    return std::find(pendingUnits.begin(), pendingUnits.end(), unit.getID()) != pendingUnits.end();
}

void SpawnedUnitsObjective::markDone(const Unit& unit)
{
    if (dropPending(unit)) {
        doneUnits.push_back(unit.getID());
        onPendingChanged();
    }
}

bool SpawnedUnitsObjective::dropPending(const Unit& unit)
{
    const auto found = std::find(pendingUnits.begin(), pendingUnits.end(), unit.getID());
    if (found == pendingUnits.end()) {
        return false;
    }
    *found = pendingUnits.back();
    pendingUnits.pop_back();
    return true;
}

void SpawnedUnitsObjective::onPendingChanged()
{
    if (pendingUnits.empty()) {
        complete();
    } else {
        setUpdated();
    }
}

} // namespace brennix::world::quest::objective
