#include "Brennix/World/Unit/UnitResources.h"

#include "Brennix/World/Unit/ResourceYields.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::resource {

void UnitResources::update()
{
    // A unit's Loyalty is its evaluated Loyalty: units pay no loyalty upkeep.
    const AllResources yields = evaluateYields(unit, Payable::getUpkeepFactor(unit.getWorld()), false);
    static_cast<AllResources&>(block<ResourcesFromUnits>(*this)) = yields;
    static_cast<AllResources&>(block<Resources>(*this)) = yields;
}

} // namespace brennix::world::resource
