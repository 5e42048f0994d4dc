#include "Brennix/World/Quest/Objective/VisitTileMorthavelsir.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Trait.h"
#include "Brennix/World/TraitTypeManager.h"
#include "Brennix/World/Traits.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

void VisitTileMorthavelsir::complete()
{
    if (Unit* visitor = findVisitor()) {
        visitor->setToken(getPlayer().getToken() + "Morthavelsir");
        const TraitType& stunned = getWorld().getTraitTypeManager().get("Stunned", true);
        visitor->getTraits().add(std::make_unique<Trait>(getWorld(), stunned, nullptr));
    }
    VisitTile::complete();
}

} // namespace brennix::world::quest::objective
