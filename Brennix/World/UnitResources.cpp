#include "Brennix/World/UnitResources.h"

#include "Brennix/World/Payable.h"
#include "Brennix/World/ResourceYields.h"
#include "Brennix/World/Unit.h"

namespace brennix::world::resource {

void UnitResources::update()
{
    // A unit's Loyalty is its evaluated Loyalty: units pay no loyalty upkeep.
    const AllResources yields = evaluateYields(unit, Payable::getUpkeepFactor(unit.getWorld()), false);
    static_cast<AllResources&>(block<ResourcesFromUnits>(*this)) = yields;
    static_cast<AllResources&>(block<Resources>(*this)) = yields;
}

} // namespace brennix::world::resource
