#include "Brennix/World/UnitResources.h"

#include "Brennix/World/ResourceYields.h"
#include "Brennix/World/Unit.h"

namespace brennix::world::resource {

void UnitResources::update()
{
    const AllResources yields = evaluateYields(unit);
    static_cast<AllResources&>(block<ResourcesFromUnits>(*this)) = yields;
    static_cast<AllResources&>(block<Resources>(*this)) = yields;
}

} // namespace brennix::world::resource
