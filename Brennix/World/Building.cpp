#include "Brennix/World/Building.h"

#include "Ferun/Core/Exception.h"

namespace brennix::world {

Player& Building::getPlayer() const
{
    FERUN_ASSERT(player);
    return *player;
}

} // namespace brennix::world
