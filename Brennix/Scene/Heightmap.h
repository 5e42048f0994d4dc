#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ferun::core {
class MersenneTwister;
}
namespace ferun::video {
class Mesh;
class Texture;
} // namespace ferun::video
namespace brennix::world {
class Tile;
}

namespace brennix::scene {

class Scene;
struct TerrainSize;

// Turns the tiles' levels into the terrain's height samples: one tile shape per tile, its rings
// stretched towards its neighbours by their levels, drawn into the 8-bit texture "Heightmap"
// (one texel per sample; the larger value wins where shapes overlap) and read back for the
// ground.
class Heightmap {
public:
    explicit Heightmap(Scene& scene);
    ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    // Renders and reads back the target. Levels above 4 are drawn as 4, with a warning. The
    // tiles' mask cells come from a generator of the build's own seeded with the world's seed, in
    // the tile list's order: one game's terrain looks the same at every build, on every machine,
    // and the thread's generator, which game rules draw from, is left where it was.
    void build();

    // The shape of one tile appended to the mesh: 6 floats a vertex (position, texture
    // coordinates, intensity), moved to the tile, its rings stretched by the neighbours' levels,
    // its mask cell (two draws in [0, 3], a quarter of the texture each) drawn from random.
    static void appendTile(ferun::video::Mesh& mesh, const ferun::video::Mesh& shape, const world::Tile& tile,
                           ferun::core::MersenneTwister& random);

    ferun::video::Texture& getTarget() const { return *target; }
    ferun::video::Mesh& getMesh() const { return *mesh; }

private:
    ferun::video::Mesh* shape;
    // The heightfields mask's file in a texture of the heightmap's own, sampled without
    // anisotropy: the tiles are drawn flat, and the user's filtering setting must not change the
    // heights.
    std::unique_ptr<ferun::video::Texture> mask;
    ferun::video::Mesh* mesh;
    Scene& scene;
    ferun::video::Texture* target;
};

} // namespace brennix::scene
