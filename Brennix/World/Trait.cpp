#include "Brennix/World/Trait.h"

#include "Brennix/World/TraitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"

namespace brennix::world {

Trait::Trait(World& world, const TraitType& type, Player* sourcePlayer, double duration, std::int32_t rank)
    : Entity(world), creationTurn(world.getWorldParameters().getTurn()), duration(duration), rank(rank),
      sourcePlayer(sourcePlayer), type(&type)
{
}

void Trait::processTurn()
{
    if (duration <= 0.0 || getWorld().getWorldParameters().getTurn() == creationTurn) {
        return;
    }
    ++elapsed;
    if (static_cast<double>(elapsed) >= duration) {
        getWorld().getTraitManager().remove(*this);
    } else {
        updated = true;
    }
}

} // namespace brennix::world
