#include "Brennix/World/Trait.h"

#include "Brennix/World/TraitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/TraitType.h"
#include "Brennix/World/WorldParameters.h"

#include <algorithm>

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

double Trait::getRankFraction() const
{
    const std::int32_t rankMax = type->getRankMax();
    return rankMax > 0 ? static_cast<double>(rank) / rankMax : -1.0;
}

void Trait::addHolder(Traitable& holder)
{
    if (std::find(holders.begin(), holders.end(), &holder) == holders.end()) {
        holders.push_back(&holder);
    }
}

bool Trait::removeHolder(Traitable& holder)
{
    holders.erase(std::remove(holders.begin(), holders.end(), &holder), holders.end());
    return holders.empty();
}

} // namespace brennix::world
