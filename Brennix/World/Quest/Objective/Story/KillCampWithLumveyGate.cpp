#include "Brennix/World/Quest/Objective/Story/KillCampWithLumveyGate.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"

#include <algorithm>

namespace brennix::world::quest::objective {

void KillCampWithLumveyGate::start()
{
    KillCamp::start();
    World& world = getWorld();
    Unit& gate = world.getUnitManager().getByToken(getPlayer().getToken() + "Gate");
    // The gate's place is kept as none: the first entry stays the leader's.
    std::vector<std::uint32_t>& ids = getMutableUnitIDs();
    std::replace(ids.begin(), ids.end(), gate.getID(), noUnit);
    gate.getTraits().add(std::make_unique<Trait>(world, world.getTraitTypeManager().get("Invulnerable", true), nullptr));
}

} // namespace brennix::world::quest::objective
