#include "Brennix/World/Action/Unit/Teleport.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace brennix::world::action {

namespace {

const std::string endureAction = "Endure";

// The axial column of an offset position: q = column - floor(row / 2).
std::int64_t axialColumn(const ferun::core::Vector& grid)
{
    const auto column = static_cast<std::int64_t>(std::lround(grid.x));
    const auto row = static_cast<std::int64_t>(std::lround(grid.y));
    return column - static_cast<std::int64_t>(std::floor(static_cast<double>(row) / 2.0));
}

std::int64_t rowOf(const ferun::core::Vector& grid) { return static_cast<std::int64_t>(std::lround(grid.y)); }

bool isAlliedUnit(const Unit* unit, const Player& player)
{
    return unit != nullptr && unit->findPlayer() != nullptr && areAllies(*unit->findPlayer(), player);
}

} // namespace

Teleport::Teleport(World& world) : UnitAction(world), typeData(std::make_shared<Data>())
{
    data->durationInSeconds = 60.0;
    data->selectableTarget = true;
}

Teleport::Teleport(const Teleport& other) = default;

Teleport::~Teleport() = default;

void Teleport::deserializeNode(const Node& node)
{
    if (node.first == "radius") {
        typeData->radius = readCount<std::uint32_t>(node.first, node.second);
        return;
    }
    UnitAction::deserializeNode(node);
}

std::vector<Tile*> Teleport::getTargetTiles() const
{
    std::vector<Tile*> tiles;
    const Player& player = getPlayer();
    tileManagerOf(getWorld()).forEach([&](Tile& tile) {
        if (seesTile(player, tile)) {
            tiles.push_back(&tile);
        }
    });
    return tiles;
}

bool Teleport::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    if (!UnitAction::isValid(targetTile)) {
        return false;
    }
    const Unit& unit = getUnit();
    if (targetTile == &unit.getTile() || !seesTile(getPlayer(), *targetTile)) {
        return false;
    }
    if (!unit.canEnter(*targetTile, false, false, false)) {
        return false;
    }
    const City* city = targetTile->getCity();
    return city == nullptr || areAllies(city->getPlayer(), unit.getPlayer());
}

bool Teleport::canBegin(const Tile* targetTile) const
{
    if (!UnitAction::canBegin(targetTile)) {
        return false;
    }
    FERUN_ASSERT(targetTile);
    const auto radius = static_cast<std::int32_t>(typeData->radius);
    for (const Tile* centre : {static_cast<const Tile*>(&getUnit().getTile()), targetTile}) {
        for (const Tile* tile : centre->getTilesInRangeWithSelf(radius, -1)) {
            if (tile->isBlocked(true)) {
                return false;
            }
        }
    }
    return true;
}

Tile* Teleport::getFormationTile(const Tile& origin, const Tile& target, const Tile& member)
{
    const ferun::core::Vector& from = origin.getGridPosition();
    const ferun::core::Vector& to = target.getGridPosition();
    const ferun::core::Vector& at = member.getGridPosition();
    const std::int64_t row = rowOf(to) + rowOf(at) - rowOf(from);
    const std::int64_t q = axialColumn(to) + axialColumn(at) - axialColumn(from);
    const std::int64_t column = q + static_cast<std::int64_t>(std::floor(static_cast<double>(row) / 2.0));
    if (row < 0 || column < 0) {
        return nullptr;
    }
    return tileManagerOf(origin.getWorld()).getTile(
        ferun::core::Vector(static_cast<float>(column), static_cast<float>(row), 0.0f));
}

std::vector<std::pair<Tile*, Tile*>> Teleport::planMoves(Tile& target) const
{
    const Unit& actor = getUnit();
    Tile& origin = actor.getTile();
    const Player& player = actor.getPlayer();
    std::vector<std::pair<Tile*, Tile*>> moves;
    for (Tile* tile : origin.getTilesInRangeWithSelf(static_cast<std::int32_t>(typeData->radius), -1)) {
        const Unit* unit = tile->getUnit();
        if (unit == nullptr || unit->isImmobile() || !isAlliedUnit(unit, player)) {
            continue;
        }
        Tile* destination = unit == &actor ? &target : getFormationTile(origin, target, *tile);
        if (destination == nullptr || !unit->canEnter(*destination, false, false, false)) {
            continue;
        }
        moves.emplace_back(tile, destination);
    }
    return moves;
}

void Teleport::begin()
{
    Unit& actor = getUnit();
    Tile* target = actor.getCurrentOrder().target;
    FERUN_ASSERT(target);
    const std::vector<std::pair<Tile*, Tile*>> moves = planMoves(*target);
    // Every unit taken along must be able to endure the trip before anything moves, so a
    // definition without it fails whole instead of leaving half a formation behind.
    for (const auto& [from, to] : moves) {
        const Unit* unit = from->getUnit();
        if (unit != &actor && unit->getActions().find(endureAction) == nullptr) {
            FERUN_THROW("Invalid action: \"" + endureAction + "\"");
        }
    }

    ModifierParameters parameters = getModifierParameters();
    const auto applyAreas = [&](const std::vector<std::unique_ptr<Target>>& targets, const Tile& centre) {
        for (const auto& entry : targets) {
            if (const Areas* areas = entry->getAreas()) {
                for (const auto& area : areas->getAreas()) {
                    area->modify(centre, parameters, this);
                }
            }
        }
    };
    applyAreas(getBeginTargets(), actor.getTile());
    for (const auto& [from, to] : moves) {
        moveUnit(*from, *to);
    }
    applyAreas(getEndTargets(), actor.getTile());
    invalidateVisibilityOfAllPlayers(actor.getPlayer());
    setUpdated();
}

void Teleport::moveUnit(Tile& from, Tile& to)
{
    Unit* unit = from.getUnit();
    FERUN_ASSERT(unit);
    addAffectedTile(to);
    setLastPath(*unit, from, to);
    from.setUnit(nullptr);
    unit->setTile(&to);
    if (unit != &getUnit()) {
        unit->setOrderByActionName(endureAction, nullptr);
    }
    to.setUnit(unit);
    unit->setFacingTile(nullptr);
    from.onUnitLeft(*unit);
    unit->payActionCost(*this);
    const std::vector<Unit*> passengers = unit->getCargo().getSlots();
    for (Unit* passenger : passengers) {
        if (passenger != nullptr) {
            passenger->payActionCost(*this);
        }
    }
    unit->setUpdated();
}

void Teleport::end()
{
    for (Tile* tile : std::vector<Tile*>(getAffectedTiles())) {
        if (Unit* unit = tile->getUnit()) {
            tile->onUnitEntered(*unit);
        }
    }
    getUnit().endOrder();
}

void Teleport::setLastPath(Unit& unit, Tile& from, Tile& to) const { unit.setPath({&from, &to}); }

// -- The kinds --

bool DimensionalCorridor::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    if (!UnitAction::isValid(targetTile)) {
        return false;
    }
    const Unit& unit = getUnit();
    if (targetTile == &unit.getTile()) {
        return false;
    }
    bool gate = false;
    for (const Tile* near : targetTile->getTilesInRange(1, 0)) {
        const Unit* other = near->getUnit();
        gate = gate || (isAlliedUnit(other, getPlayer()) && other->getTraits().get("Ossurns/EternityGate") != nullptr);
    }
    return gate && unit.canEnter(*targetTile, false, false, false);
}

double OrbitalDeployment::getConsumedActionPoints(const ModifierParameters& parameters) const
{
    const Unit& unit = getUnit();
    const Player& player = unit.getPlayer();
    const bool terminator = unit.getTraits().get("TerminatorArmour") != nullptr;
    for (const Tile* near : unit.getTile().getNeighborsInRangeCached(1)) {
        const Unit* other = near->getUnit();
        if (!isAlliedUnit(other, player)) {
            continue;
        }
        if (other->getTraits().get("LocatorBeacon") != nullptr ||
            (terminator && other->getTraits().get("TeleportHomer") != nullptr)) {
            return 0.0;
        }
    }
    return UnitAction::getConsumedActionPoints(parameters);
}

bool OrbitalDeployment::isUsable() const
{
    const Unit& unit = getUnit();
    const City* city = unit.getTile().getCity();
    return city != nullptr && areAllies(city->getPlayer(), unit.getPlayer()) && city->getFaction().usesRequisitions() &&
           Teleport::isUsable();
}

template <typename Rule>
Tile* Tunnel::findPortal(const Tile& tile, Rule&& isPortal) const
{
    const Player& player = getPlayer();
    for (Tile* near : tile.getNeighborsInRangeCached(1)) {
        const Unit* unit = near->getUnit();
        if (isAlliedUnit(unit, player) && isPortal(*unit)) {
            return near;
        }
    }
    return nullptr;
}

bool Tunnel::isUsable() const { return getPortalTile(getUnit().getTile()) != nullptr && Teleport::isUsable(); }

bool Tunnel::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    if (!UnitAction::isValid(targetTile)) {
        return false;
    }
    const Unit& unit = getUnit();
    return targetTile != &unit.getTile() && getPortalTile(*targetTile) != nullptr &&
           unit.canEnter(*targetTile, false, false, false);
}

void Tunnel::setLastPath(Unit& unit, Tile& from, Tile& to) const
{
    Tile* entrance = getPortalTile(from);
    Tile* exit = getPortalTile(to);
    unit.setPath({&from, entrance != nullptr ? entrance : &from, exit != nullptr ? exit : &to, &to});
}

Tile* SubterraneanAssault::getPortalTile(const Tile& tile) const
{
    return findPortal(tile, [](const Unit& unit) { return unit.getType().getName() == "Morvrins/Tunnel"; });
}

Tile* LumveyTravel::getPortalTile(const Tile& tile) const
{
    return findPortal(tile, [](const Unit& unit) {
        const std::string& name = unit.getType().getName();
        const Faction* faction = findFactionOf(unit.getPlayer());
        if (faction != nullptr && !faction->getLumveyGate().empty() &&
            (name == faction->getName() + "/Headquarters" || name == faction->getLumveyGate())) {
            return true;
        }
        return name == "Ghollari/LumveyPortal";
    });
}

} // namespace brennix::world::action
