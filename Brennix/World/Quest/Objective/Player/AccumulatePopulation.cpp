#include "Brennix/World/Quest/Objective/Player/AccumulatePopulation.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/PlayerResources.h"

namespace brennix::world::quest::objective {

double AccumulatePopulation::getTotalAmount() const { return getPlayer().getResources().getPopulation(); }

} // namespace brennix::world::quest::objective
