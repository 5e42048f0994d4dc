#include "Brennix/World/Actor.h"

#include "Ferun/Core/Exception.h"

namespace brennix::world {

Player& Actor::getPlayer() const
{
    FERUN_ASSERT(player);
    return *player;
}

// The order queue's turn step comes with the actors; cities and building groups have their own.
void Actor::processTurn() {}

} // namespace brennix::world
