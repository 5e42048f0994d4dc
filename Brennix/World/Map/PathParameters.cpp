#include "Brennix/World/Map/PathParameters.h"

#include "Brennix/World/Type/UnitReadings.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world {

PathParameters::PathParameters(Tile* start, Tile* goal, Unit* unit)
    : action(unit != nullptr ? findUnitCurrentAction(*unit) : nullptr), goal(goal), start(start), unit(unit)
{
}

PathParameters::PathParameters(Unit& unit) : start(findUnitTile(unit)), unit(&unit) {}

Tile& PathParameters::getGoal() const
{
    FERUN_ASSERT(goal);
    return *goal;
}

Tile& PathParameters::getStart() const
{
    FERUN_ASSERT(start);
    return *start;
}

} // namespace brennix::world
