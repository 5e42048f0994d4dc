#include "Brennix/World/Action/City/RiteOfUnholyPleasure.h"

namespace brennix::world::action {

RiteOfUnholyPleasure::RiteOfUnholyPleasure(World& world) : Rite(world)
{
    addBuildingTypes({"EclipseHalvorenites/Influence", "EclipseHalvorenites/Loyalty"});
}

} // namespace brennix::world::action
