#include "Brennix/Scene/Overlay/MovementAreaOutline.h"

#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/Math.h"

#include <cmath>

namespace brennix::scene::overlay {

using ferun::core::Vector;

namespace {

// Offsets in a tile's frame for the edge towards neighbour 0; the others turn by 60 degrees a
// direction. 147.80167 is the corner radius (256 / sqrt 3), 128 the edge's distance, 256 the
// next centre; the ribbon's centre runs 4 units inside the area.
struct Offsets {
    Vector a{124, 0, 0, 1};
    Vector bConvex = ferun::core::Math::rotateAroundZ(Vector(143.80167f, 0, 0, 1), 30);
    Vector cConvex = ferun::core::Math::rotateAroundZ(Vector(124, 0, 0, 1), 60);
    Vector bConcave = Vector(256, 0, 0, 1) + ferun::core::Math::rotateAroundZ(Vector(151.80167f, 0, 0, 1), 150);
    Vector cConcave = Vector(256, 0, 0, 1) + ferun::core::Math::rotateAroundZ(Vector(132, 0, 0, 1), 120);
};

const Offsets& getOffsets()
{
    static const Offsets offsets;
    return offsets;
}

bool contains(const std::set<const world::Tile*>& tiles, const world::Tile* tile)
{
    return tile != nullptr && tiles.count(tile) != 0;
}

} // namespace

void MovementAreaOutline::addArea(const std::set<const world::Tile*>& tiles, const Vector& color)
{
    for (const world::Tile* tile : tiles) {
        addTile(*tile, tiles, color);
    }
}

void MovementAreaOutline::addTile(const world::Tile& tile, const std::set<const world::Tile*>& tiles, const Vector& color)
{
    const Offsets& offsets = getOffsets();
    const Vector& position = tile.getPosition();
    for (std::int32_t direction = 0; direction < world::tileNeighborCount; ++direction) {
        // A missing neighbour (the map's edge) lies outside the area.
        if (contains(tiles, tile.getNeighbor(static_cast<world::TileNeighbor>(direction)))) {
            continue;
        }
        const bool concave =
            contains(tiles, tile.getNeighbor(static_cast<world::TileNeighbor>((direction + 1) % world::tileNeighborCount)));
        const float angle = 60.0f * static_cast<float>(direction);
        const auto place = [&position, angle](const Vector& offset) {
            const Vector turned = ferun::core::Math::rotateAroundZ(offset, angle);
            return Vector(position.x + turned.x, position.y + turned.y, position.z, 1);
        };
        const Vector points[3] = {place(offsets.a), place(concave ? offsets.bConcave : offsets.bConvex),
                                  place(concave ? offsets.cConcave : offsets.cConvex)};
        addRibbon(points, color);
    }
}

void MovementAreaOutline::addRibbon(const Vector (&points)[3], const Vector& color)
{
    constexpr int count = 3;
    float run = 0;
    for (int k = 0; k < count; ++k) {
        const Vector& previous = points[k > 0 ? k - 1 : 0];
        const Vector& next = points[k < count - 1 ? k + 1 : count - 1];
        Vector tangent = ((points[k] - previous) + (next - points[k])) * 0.5f;
        const float length = tangent.getLength();
        tangent.normalize();
        const Vector side(tangent.y * 8, -tangent.x * 8, 0, 0);
        Vector base(points[k].x, points[k].y, 0, 1);
        if (k == 0 || k == count - 1) {
            base.x = std::round(base.x);
            base.y = std::round(base.y);
        }
        const auto b = static_cast<std::uint32_t>(vertices.size() / vertexSize);
        vertices.insert(vertices.end(), {base.x - side.x, base.y - side.y, 0, 0, run / 16, color.x, color.y, color.z, color.w,
                                         base.x + side.x, base.y + side.y, 0, 1, run / 16, color.x, color.y, color.z, color.w});
        if (k < count - 1) {
            indices.insert(indices.end(), {b, b + 1, b + 3, b + 3, b + 2, b});
        }
        run += length;
    }
}

} // namespace brennix::scene::overlay
