#include "Brennix/World/Quest/Objective/Story/ProduceRequisitionsPerTurn.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/PlayerResources.h"

namespace brennix::world::quest::objective {

double ProduceRequisitionsPerTurn::getResourcesPerTurn() const
{
    const resource::Resources& totals = getPlayer().getResources();
    return resource::get<resource::RequisitionsPerTurn>(totals);
}

} // namespace brennix::world::quest::objective
