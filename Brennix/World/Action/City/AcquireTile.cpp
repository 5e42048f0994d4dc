#include "Brennix/World/Action/City/AcquireTile.h"

#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>

namespace brennix::world::action {

AcquireTile::AcquireTile(World& world) : BuildingGroupAction(world)
{
    data->costScalesWithPace = true;
    data->selectableTarget = true;
}

void AcquireTile::end()
{
    BuildingGroup& group = getBuildingGroup();
    City& city = group.getCity();
    Tile* target = group.getCurrentOrder().target;
    FERUN_ASSERT(target);
    city.acquireTile(*target);
    group.endOrder();
    World& world = getWorld();
    announceTileAcquired(notificationManagerOf(world), city, *target);
}

std::vector<Tile*> AcquireTile::getTargetTiles() const
{
    const City& city = getCity();
    return city.getTile().getTilesInRangeWithSelf(static_cast<std::int32_t>(city.getRadius()), -1);
}

bool AcquireTile::isValid(const Tile* target) const
{
    FERUN_ASSERT(target);
    return target->isAcquirableBy(getCity());
}

void AcquireTile::advanceProduction()
{
    BuildingGroup& group = getBuildingGroup();
    const Tile* target = group.getCurrentOrder().target;
    if (target != nullptr && target->getCity() != nullptr) {
        group.cancelFirstQueuedOrder();
        return;
    }
    addProgress(getProductionPerTurn());
}

double AcquireTile::getRequiredProduction() const
{
    return std::min(getProductionCost(getModifierParameters()), 64.0);
}

} // namespace brennix::world::action
