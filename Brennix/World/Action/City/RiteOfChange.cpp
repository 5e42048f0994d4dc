#include "Brennix/World/Action/City/RiteOfChange.h"

namespace brennix::world::action {

RiteOfChange::RiteOfChange(World& world) : Rite(world)
{
    addBuildingTypes({"EclipseHalvorenites/Construction", "EclipseHalvorenites/Research"});
}

} // namespace brennix::world::action
