#include "Brennix/World/Action/City/RiteOfPestilence.h"

namespace brennix::world::action {

RiteOfPestilence::RiteOfPestilence(World& world) : Rite(world)
{
    addBuildingTypes({"EclipseHalvorenites/Food", "EclipseHalvorenites/Headquarters", "EclipseHalvorenites/Headquarters"});
}

} // namespace brennix::world::action
