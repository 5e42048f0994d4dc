#include "Brennix/World/Quest/Objective/KeepLumveyGateAlive.h"

#include "Brennix/World/Traits.h"
#include "Brennix/World/Unit.h"

namespace brennix::world::quest::objective {

void KeepLumveyGateAlive::start()
{
    UnitObjective::start();
    Unit& gate = getUnit();
    gate.getTraits().remove("Invulnerable");
    gate.setPlayer(&getPlayer());
}

} // namespace brennix::world::quest::objective
