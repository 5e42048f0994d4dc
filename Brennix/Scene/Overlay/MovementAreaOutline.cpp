#include "Brennix/Scene/Overlay/MovementAreaOutline.h"

#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/Math.h"

#include <array>
#include <cmath>

namespace brennix::scene::overlay {

using ferun::core::Vector;

namespace {

// Offsets in a tile's frame for the edge towards each neighbour: those of neighbour 0 turned by
// 60 degrees a direction, once, so that an outline rotates no point. 147.80167 is the corner
// radius (256 / sqrt 3), 128 the edge's distance, 256 the next centre; the ribbon's centre runs 4
// units inside the area.
struct Offsets {
    Vector a;
    Vector bConvex;
    Vector cConvex;
    Vector bConcave;
    Vector cConcave;
};

using DirectionOffsets = std::array<Offsets, world::tileNeighborCount>;

DirectionOffsets makeOffsets()
{
    const Offsets first{Vector(124, 0, 0, 1), ferun::core::Math::rotateAroundZ(Vector(143.80167f, 0, 0, 1), 30),
                        ferun::core::Math::rotateAroundZ(Vector(124, 0, 0, 1), 60),
                        Vector(256, 0, 0, 1) + ferun::core::Math::rotateAroundZ(Vector(151.80167f, 0, 0, 1), 150),
                        Vector(256, 0, 0, 1) + ferun::core::Math::rotateAroundZ(Vector(132, 0, 0, 1), 120)};
    DirectionOffsets offsets;
    for (std::int32_t direction = 0; direction < world::tileNeighborCount; ++direction) {
        const float angle = 60.0f * static_cast<float>(direction);
        const auto turn = [angle](const Vector& offset) { return ferun::core::Math::rotateAroundZ(offset, angle); };
        offsets[static_cast<std::size_t>(direction)] = Offsets{turn(first.a), turn(first.bConvex), turn(first.cConvex),
                                                               turn(first.bConcave), turn(first.cConcave)};
    }
    return offsets;
}

const DirectionOffsets& getOffsets()
{
    static const DirectionOffsets offsets = makeOffsets();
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
    // Each neighbour is looked up in the set once: an edge's own neighbour and the next one, which
    // tells a concave corner from a convex one, are two edges' answers. A missing neighbour (the
    // map's edge) lies outside the area.
    std::array<bool, world::tileNeighborCount> inside{};
    for (std::int32_t direction = 0; direction < world::tileNeighborCount; ++direction) {
        inside[static_cast<std::size_t>(direction)] =
            contains(tiles, tile.getNeighbor(static_cast<world::TileNeighbor>(direction)));
    }
    const DirectionOffsets& offsets = getOffsets();
    const Vector& position = tile.getPosition();
    const auto place = [&position](const Vector& turned) {
        return Vector(position.x + turned.x, position.y + turned.y, position.z, 1);
    };
    for (std::size_t direction = 0; direction < inside.size(); ++direction) {
        if (inside[direction]) {
            continue;
        }
        const bool concave = inside[(direction + 1) % inside.size()];
        const Offsets& turned = offsets[direction];
        const Vector points[3] = {place(turned.a), place(concave ? turned.bConcave : turned.bConvex),
                                  place(concave ? turned.cConcave : turned.cConvex)};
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
