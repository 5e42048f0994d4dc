#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/Video/Mesh.h"

#include <cstdint>
#include <memory>

namespace ferun::core {
class MersenneTwister;
}
namespace ferun::video {
class Texture;
}

namespace brennix::scene {

class Scene;

// Paints the groundmaps "Groundmap0" and "Groundmap1", one texel per terrain sample, whose eight
// channels say how much of each ground kind lies there: a turned square stamp of the cell mask
// per feature whose type names a ground kind, and per steep (cliff) or low terrain sample.
// The stamps draw from a generator of their own seeded with the world's seed, so one game
// paints the same groundmaps on every build and every machine, and the game's own generator
// is left alone.
class Groundmap {
public:
    // A stamp mesh: position 3, texture coordinates 2, colour 4 floats a vertex.
    class Mesh : public ferun::video::Mesh {
    public:
        Mesh(ferun::video::Video& video, const std::string& name);
    };

    explicit Groundmap(Scene& scene);
    ~Groundmap();
    Groundmap(const Groundmap&) = delete;
    Groundmap& operator=(const Groundmap&) = delete;

    // The stamp meshes, then both targets rendered and read back.
    void build();
    // The stamp meshes alone (the GPU is not touched).
    void buildStampMeshes();

    // A square of half-size s at the centre, turned by the angle in degrees, in the colour.
    static void addStamp(ferun::video::Mesh& mesh, const ferun::core::Vector& centre, float angle, float halfSize,
                         const ferun::core::Vector& color);

    Mesh& getStampMesh(std::uint32_t index) const { return index == 0 ? *stampMesh0 : *stampMesh1; }
    ferun::video::Texture& getTarget(std::uint32_t index) const { return index == 0 ? *target0 : *target1; }

private:
    // A stamp per steep or low terrain sample, appended to the second mesh: the samples are
    // weighed on the shared pool's workers, the generator draws in the samples' order.
    void addSampleStamps(ferun::core::MersenneTwister& random);

    // The cell mask's file in a texture of the groundmaps' own, sampled without anisotropy: the
    // stamps are drawn flat, and the user's filtering setting neither changes the groundmaps nor
    // multiplies the software driver's taps (a build of the medium map takes 15 times as long
    // at the default of 4).
    std::unique_ptr<ferun::video::Texture> stamp;
    Mesh* stampMesh0;
    Mesh* stampMesh1;
    // The first index of the second mesh's sample stamps, after its feature stamps.
    std::uint32_t firstSampleIndex = 0;
    Scene& scene;
    ferun::video::Texture* target0;
    ferun::video::Texture* target1;
};

} // namespace brennix::scene
