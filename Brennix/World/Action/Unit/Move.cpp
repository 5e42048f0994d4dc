#include "Brennix/World/Action/Unit/Move.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/Attack.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Map/Path.h"
#include "Brennix/World/Map/PathParameters.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <cmath>

namespace brennix::world::action {

Move::Move(World& world) : UnitAction(world)
{
    data->selectableTarget = true;
    data->durationInSeconds = 60.0;
    data->visible = false;
    getUnitData().consumedActionPoints = 0.0;
    getUnitData().requiredActionPoints = 0.0;
    getUnitData().requiredMovement = 1.0;
}

void Move::registerWith(Actions& actions) { actions.setMove(this); }

Tile* Move::findFurthestTileThisTurn(const Tile& targetTile) const
{
    Unit& unit = getUnit();
    PathParameters parameters(&unit.getTile(), const_cast<Tile*>(&targetTile), &unit);
    parameters.action = this;
    parameters.maxTurns = 8;
    parameters.maxSteps = PathParameters::noLimit;
    const Path& path = pathfinderOf(getWorld()).findPath(parameters);
    Tile* furthest = nullptr;
    for (const PathNode* node : path.nodes) {
        if (node->turns != 0) {
            break;
        }
        furthest = node->tile;
    }
    return furthest;
}

bool Move::canBegin(const Tile* targetTile) const
{
    const Unit& unit = getUnit();
    if (getRoundedMovement() == 0.0 || unit.getTile().isBlocked(true)) {
        return false;
    }
    FERUN_ASSERT(targetTile);
    const Tile* furthest = findFurthestTileThisTurn(*targetTile);
    return furthest != nullptr && furthest != &unit.getTile() && UnitAction::canBegin(furthest);
}

void Move::keepCheckForBegin() const { pathfinderOf(getWorld()).holdLastSearch(); }

void Move::begin()
{
    Unit& unit = getUnit();
    PathParameters parameters(&unit.getTile(), unit.getCurrentOrder().target, &unit);
    parameters.action = this;
    parameters.stopAtZoneOfControl = true;
    parameters.maxTurns = PathParameters::noLimit;
    parameters.maxSteps = PathParameters::noLimit;
    const Path& path = pathfinderOf(getWorld()).findPath(parameters);

    const PathNode* stop = path.stopNode;
    if (stop != nullptr && stop->tile->getUnit() != nullptr && stop->turns == 0) {
        // Idle first: the move is the current timed order until then, and a running timed order
        // cannot be cancelled, so it would stay queued and stop here again every frame.
        unit.setOrderByActionName(brennix::action::idle, nullptr);
        unit.cancelAllOrders();
        return;
    }

    std::vector<Tile*> lastPath;
    for (const PathNode* node : path.nodes) {
        if (node->turns != 0) {
            break;
        }
        lastPath.push_back(node->tile);
        if (node == stop) {
            unit.setMovement(0.0);
            break;
        }
        unit.setMovement(node->movementLeft);
    }
    FERUN_ASSERT(lastPath.size() >= 2);

    // Tiles the player could not see into may hold a blocker: the walk bounces back one tile for
    // each of them, and the player is shown the first one and the hostile units around it.
    bool revealed = false;
    for (std::size_t i = lastPath.size() - 1; i >= 1; --i) {
        if (unit.canEnter(*lastPath[i], false, true, false)) {
            break;
        }
        Tile* blocked = lastPath[i];
        lastPath.push_back(lastPath[i - 1]);
        if (!revealed) {
            revealed = true;
            Player& player = unit.getPlayer();
            revealTileTo(player, *blocked);
            for (Tile* around : blocked->getTilesInRange(1, 0)) {
                const Unit* other = around->getUnit();
                if (other != nullptr && other->findPlayer() != nullptr && areEnemies(player, *other->findPlayer())) {
                    revealTileTo(player, *around);
                }
            }
        }
    }

    unit.setPath(lastPath);
    Tile& destination = *lastPath.back();
    unit.setFacingTile(nullptr);

    if (Unit* transport = unit.getTransport()) {
        unit.disembark(*transport);
        unit.setTile(lastPath.front());
    } else if (unit.getTile().getUnit() == &unit) {
        unit.getTile().setUnit(nullptr);
    }

    Unit* occupant = destination.getUnit();
    if (occupant != nullptr && occupant != &unit && unit.canEmbark(*occupant)) {
        unit.embark(*occupant);
    } else {
        unit.setTile(&destination);
        destination.setUnit(&unit);
    }

    lastPath.front()->onUnitLeft(unit);
    invalidateVisibilityOfAllPlayers(unit.getPlayer());
    unit.setUpdated();
}

void Move::end()
{
    Unit& unit = getUnit();
    if (&unit.getTile() == unit.getCurrentOrder().target) {
        unit.endOrder();
    } else {
        unit.setOrderByActionName(brennix::action::idle, nullptr);
    }
    unit.getTile().onUnitEntered(unit);
    if (unit.getTransport() != nullptr) {
        unit.setPath({});
    }
    unit.setUpdated();
}

bool Move::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit& unit = getUnit();
    if (targetTile == &unit.getTile() || unit.isImmobile()) {
        return false;
    }
    if (unit.getTransport() != nullptr && getRoundedMovement() == 0.0) {
        return false;
    }
    return unit.canEnter(*targetTile, true, true, false);
}

} // namespace brennix::world::action
