#pragma once

#include <cstdint>

namespace brennix::world {
class World;
}

namespace brennix::scene {

// The map's geometry as the terrain samples it: tiles 256 units wide in rows 222 units high,
// odd rows shifted right by half a tile, 32 samples per tile along x and per row along y.
struct TerrainSize {
    static constexpr std::uint32_t samplesPerTile = 32;
    static constexpr float tileWidth = 256.0f;
    static constexpr float rowHeight = 222.0f;
    static constexpr float sampleSpacingX = 256.0f / 32;
    static constexpr float sampleSpacingY = 222.0f / 32;

    // The map of the world's active size, cut to the largest map the terrain can draw (with a
    // warning naming both sizes).
    static TerrainSize of(const world::World& world);

    std::uint32_t samplesX() const { return samplesPerTile * width + 17; }
    std::uint32_t samplesY() const { return samplesPerTile * height + 1; }
    float extentX() const { return static_cast<float>(width) * tileWidth + tileWidth / 2; }
    float extentY() const { return static_cast<float>(height) * rowHeight; }
    bool contains(std::uint32_t column, std::uint32_t row) const { return column < width && row < height; }

    // Tiles.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

} // namespace brennix::scene
