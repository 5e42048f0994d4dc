#include "Brennix/World/Quest/Objective/Story/VisitTileMorthavelsir.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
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
