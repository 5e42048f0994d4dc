#include "Brennix/World/Quest/Objective/Player/AccumulateBiomass.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

void AccumulateBiomass::addToListeners() { getWorld().getPlayerManager().getListeners().add(*this); }

void AccumulateBiomass::removeFromListeners() { getWorld().getPlayerManager().getListeners().remove(*this); }

double AccumulateBiomass::getAmountPerTurn() const
{
    const resource::Resources& totals = getPlayer().getResources();
    return resource::get<resource::BiomassPerTurn>(totals);
}

} // namespace brennix::world::quest::objective
