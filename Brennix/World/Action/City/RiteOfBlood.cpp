#include "Brennix/World/Action/City/RiteOfBlood.h"

namespace brennix::world::action {

RiteOfBlood::RiteOfBlood(World& world) : Rite(world)
{
    addBuildingTypes({"EclipseHalvorenites/Aircraft", "EclipseHalvorenites/Cult", "EclipseHalvorenites/Heroes",
                      "EclipseHalvorenites/Infantry", "EclipseHalvorenites/Vehicles"});
}

} // namespace brennix::world::action
