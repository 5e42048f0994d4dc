#include "Brennix/World/Quest/Objective/Player/AccumulateResearch.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/PlayerResources.h"

namespace brennix::world::quest::objective {

double AccumulateResearch::getAmountPerTurn() const
{
    const resource::Resources& totals = getPlayer().getResources();
    return resource::get<resource::ResearchPerTurn>(totals);
}

} // namespace brennix::world::quest::objective
