#include "Brennix/World/City.h"

#include "Ferun/Core/Exception.h"

namespace brennix::world {

Tile& City::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

} // namespace brennix::world
