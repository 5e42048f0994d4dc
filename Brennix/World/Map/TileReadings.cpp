#include "Brennix/World/Type/TileReadings.h"

#include "Brennix/World/Map/Tile.h"

namespace brennix::world {

std::string tileCoordinatesTextOf(const Tile& tile) { return tile.getCoordinatesText(); }

} // namespace brennix::world
