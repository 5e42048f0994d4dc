#pragma once

#include <string>

namespace brennix::world {

class Tile;

// What the types read of a tile: a hint names the tile it is shown for by its coordinates
// ("(x, y)"), as the tile's member of the same meaning answers. The types stand below the map, so
// they declare this and the map's folder defines it.
std::string tileCoordinatesTextOf(const Tile& tile);

} // namespace brennix::world
