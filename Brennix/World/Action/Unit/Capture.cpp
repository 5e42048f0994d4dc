#include "Brennix/World/Action/Unit/Capture.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

Capture::Capture(World& world) : UnitAction(world)
{
    data->selectableTarget = true;
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->baseName = brennix::action::capture;
    updateTypeName();
}

void Capture::registerWith(Actions& actions) { actions.setCapture(this); }

std::vector<Tile*> Capture::getTargetTiles() const { return getUnit().getTile().getTilesInRange(1, 0); }

bool Capture::isAvailable() const
{
    const Unit& unit = getUnit();
    return unit.getActionPointsMax() > 0.0 && unit.getActionPoints() >= getRequiredActionPoints() &&
           getRoundedMovement() >= getRequiredMovement();
}

bool Capture::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    const Unit& unit = getUnit();
    const Unit* captured = targetTile->getCapturableUnit(unit.getPlayer(), false);
    return captured != nullptr && unit.canCaptureUnit(unit.getTile(), captured, *targetTile);
}

bool Capture::canBegin(const Tile* targetTile) const
{
    if (!UnitAction::canBegin(targetTile)) {
        return false;
    }
    FERUN_ASSERT(targetTile);
    const Unit& unit = getUnit();
    if (!unit.canCaptureUnit(unit.getTile(), targetTile->getUnit(), *targetTile)) {
        const Action* moveAction = unit.getActions().getMove();
        FERUN_ASSERT(moveAction);
        return moveAction->canBegin(targetTile);
    }
    return targetTile->getCapturableUnit(unit.getPlayer(), false) != nullptr && !targetTile->isBlocked(true);
}

void Capture::begin()
{
    Unit& unit = getUnit();
    Tile* targetTile = unit.getCurrentOrder().target;
    FERUN_ASSERT(targetTile);
    Unit* captured = targetTile->getUnit();
    FERUN_ASSERT(captured);
    Player& player = unit.getPlayer();
    captured->setOwner(&player);
    captured->setPlayer(&player);
    const UnitType* type = captured->findType();
    captured->setCapturable(type != nullptr && type->isArtefact());
    captured->setUpdated();
    captured->setEndurePending(true);
    addAffectedTile(*targetTile);
    unit.payActionCost(*this);
    unit.setUpdated();
}

void Capture::end()
{
    Unit& unit = getUnit();
    Tile* targetTile = unit.getCurrentOrder().target;
    if (targetTile != nullptr && targetTile->getUnit() != nullptr) {
        announceUnitCaptured(notificationManagerOf(getWorld()), unit, *targetTile->getUnit());
    }
    unit.endOrder();
}

} // namespace brennix::world::action
