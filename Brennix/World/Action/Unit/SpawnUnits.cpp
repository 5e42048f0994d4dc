#include "Brennix/World/Action/Unit/SpawnUnits.h"

#include "Brennix/World/Action/City/ProduceUnit.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/TemporaryScope.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <boost/property_tree/ptree.hpp>

#include <array>

namespace brennix::world::action {

SpawnUnits::SpawnUnits(World& world) : UnitAction(world), typeData(std::make_shared<Data>())
{
    data->durationInSeconds = instantOrderSeconds;
}

SpawnUnits::SpawnUnits(const SpawnUnits& other) = default;

SpawnUnits::~SpawnUnits() = default;

void SpawnUnits::deserializeNode(const Node& node)
{
    if (node.first == "countMax") {
        typeData->countMax = readCount<std::int32_t>(node.first, node.second);
    } else if (node.first == "unit") {
        typeData->unitType = &unitTypeManagerOf(getWorld()).get(node.second.data(), true);
    } else {
        UnitAction::deserializeNode(node);
    }
}

const UnitType& SpawnUnits::getUnitType() const
{
    if (typeData->unitType == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("data->unitType"));
    }
    return *typeData->unitType;
}

bool SpawnUnits::canBegin(const Tile* target) const
{
    if (!UnitAction::canBegin(target)) {
        return false;
    }
    Unit& spawner = getUnit();
    World& world = getWorld();
    TemporaryScope scope(world);
    auto preview = std::make_unique<Unit>(world, nullptr, nullptr);
    preview->initialize(getUnitType(), spawner.getPlayer(), &spawner.getTile(), nullptr);
    return spawner.getTile().getBestTileToMoveTo(*preview) != nullptr;
}

void SpawnUnits::begin()
{
    Unit& spawner = getUnit();
    Tile& tile = spawner.getTile();
    World& world = getWorld();
    UnitManager& units = unitManagerOf(world);
    Unit& unit = *units.add(std::make_unique<Unit>(getUnitType(), spawner.getPlayer(), tile, nullptr));
    units.getListeners().send(UnitAddedMessage(unit, world));
    Tile* freeTile = tile.getBestTileToMoveTo(unit);
    FERUN_ASSERT(freeTile);
    unit.enqueueOrderByActionName("Move", freeTile);
    if (!unit.getOrders().empty()) {
        unit.setOrder(unit.getOrders().front());
    }
    UnitAction::begin();
}

std::string SpawnUnits::getHint(const HintParameters& parameters) const
{
    if (findActor() == nullptr) {
        return UnitAction::getHint(parameters);
    }
    return ProduceUnit::getUnitHint(*this, getUnitType(), getUnit().getPlayer(), nullptr, parameters);
}

double SpawnUnits::getScore(const Tile* target) const
{
    static_cast<void>(target);
    return 1.0;
}

bool SpawnUnits::wantsMoreUnits() const
{
    const Unit& spawner = getUnit();
    const Player* player = spawner.findPlayer();
    FERUN_ASSERT(player);
    const UnitType& type = getUnitType();
    std::int32_t count = 0;
    for (const Unit* unit : unitManagerOf(getWorld()).getEntities()) {
        if (unit == nullptr || unit->isDead()) {
            continue;
        }
        const Player* owner = unit->findPlayer();
        FERUN_ASSERT(owner);
        if (owner == player && unit->findType() == &type && unit->getHomeTile() == spawner.findTile()) {
            ++count;
            if (count >= typeData->countMax) {
                return false;
            }
        }
    }
    return true;
}

void SpawnUnits::serialize(ferun::core::Packet& packet) const
{
    UnitAction::serialize(packet);
    if (serializerPassOf(getWorld()) == 2) {
        serializeEntityPointers(packet, spawnedUnits);
    }
}

void SpawnUnits::deserialize(ferun::core::Packet& packet)
{
    UnitAction::deserialize(packet);
    if (!packet.isValid()) {
        return;
    }
    World& world = getWorld();
    const int pass = serializerPassOf(world);
    if (pass == 1) {
        static const ferun::core::Version droppedFieldsVersion("1.5.0");
        if (serializerVersionOf(world) < droppedFieldsVersion) {
            std::array<std::uint8_t, 8> dropped{};
            packet.decodeData(dropped.data(), dropped.size());
        }
    } else if (pass == 2) {
        spawnedUnits = deserializeEntityPointers<Unit>(packet, unitManagerOf(world));
    }
}

} // namespace brennix::world::action
