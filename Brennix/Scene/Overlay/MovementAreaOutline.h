#pragma once

#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <set>
#include <vector>

namespace brennix::world {
class Tile;
}

namespace brennix::scene::overlay {

// The geometry of an area's outline, apart from any mesh: a ribbon 16 wide whose centre runs 4
// units inside the outer edges (those towards a neighbour outside the set or towards no tile at
// the map's edge), as vertices of position (x, y, 0), texture coordinate (across, along / 16) and
// colour, with 32-bit indices.
class MovementAreaOutline {
public:
    static constexpr std::uint32_t vertexSize = 9;

    MovementAreaOutline(std::vector<float>& vertices, std::vector<std::uint32_t>& indices)
        : vertices(vertices), indices(indices)
    {
    }

    // Appends the outline of every tile of the set.
    void addArea(const std::set<const world::Tile*>& tiles, const ferun::core::Vector& color);
    // Appends the ribbon pieces of the tile's outer edges.
    void addTile(const world::Tile& tile, const std::set<const world::Tile*>& tiles, const ferun::core::Vector& color);
    // A ribbon through the three points: two vertices a point, two triangles a segment; the end
    // points rounded to whole units so that ribbons of neighbouring tiles meet exactly. Coincident
    // points fail "length > 0".
    void addRibbon(const ferun::core::Vector (&points)[3], const ferun::core::Vector& color);

private:
    std::vector<float>& vertices;
    std::vector<std::uint32_t>& indices;
};

} // namespace brennix::scene::overlay
