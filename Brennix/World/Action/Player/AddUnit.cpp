#include "Brennix/World/Action/Player/AddUnit.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

AddUnit::AddUnit(const UnitType& type)
    : Action(type.getWorld()), typeData(std::make_shared<Data>(Data{&type}))
{
    data->executeImmediately = true;
    data->variantName = type.getName();
    data->selectableTarget = true;
    data->baseName = brennix::action::addUnit;
    updateTypeName();
    data->visible = false;
}

AddUnit::AddUnit(const AddUnit& other) = default;

AddUnit::~AddUnit() = default;

void AddUnit::execute(Tile* targetTile)
{
    FERUN_ASSERT(targetTile);
    Tile& target = *targetTile;
    World& world = getUnitType().getWorld();
    UnitManager& manager = unitManagerOf(world);
    Unit& unit = *manager.add(std::make_unique<Unit>(getUnitType(), getPlayer(), target, nullptr));
    manager.getListeners().send(UnitAddedMessage(unit, world));
    unit.setOrderByActionName("Idle", nullptr);
    markResourcesChanged(unit.getPlayer());
    invalidateVisibilityOfAllPlayers(unit.getPlayer());
}

bool AddUnit::isValid(const Tile* target) const { return target->getUnit() == nullptr; }

} // namespace brennix::world::action
