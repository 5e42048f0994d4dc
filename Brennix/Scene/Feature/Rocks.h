#pragma once

#include "Brennix/Scene/Feature/GeneratedMesh.h"
#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Scene/Container.h"

#include <memory>
#include <vector>

namespace ferun::scene {
class SimpleModel;
}
namespace ferun::video {
class Mesh;
}
namespace brennix::world {
class RocksModel;
}

namespace brennix::scene::feature {

// Rocks on six of the tile's block places: each place applies a blueprint drawn from the
// tile's merged rock description, whose "model" elements place rock meshes (a drawn size
// factor each), leaning with the ground and sunk a little on slopes, clear of the footprints
// around. One mesh for the tile in the shared "Features" queue, which writes the rocks'
// vertices only while it is built; the layout is the tile's own.
class Rocks : public GenericFeature<ferun::scene::Container> {
public:
    Rocks(Scene& scene, const world::Feature& feature, const world::RocksModel& model);
    ~Rocks() override;

    void refresh() override;
    bool avoidsFootprints() const override { return true; }
    // "model" elements while a blueprint is applied; others are ignored.
    void deserializeNode(const Node& node) override;

    // The rocks' vertices as the mesh draws them, written anew: the mesh keeps none between
    // its builds.
    std::vector<float> getVertexData() const;

    ferun::scene::SimpleModel& getModel() const { return *model; }
    std::uint32_t getRockCount() const { return static_cast<std::uint32_t>(pieces.size()); }

private:
    // A rock placed on the tile, which the mesh's build writes: its mesh and its placing.
    struct Piece {
        const ferun::video::Mesh* mesh;
        ferun::core::Matrix transformation;
    };

    // Appends every rock's vertices, placed, to the list.
    void writeVertices(std::vector<float>& out) const;

    std::vector<Piece> pieces;
    GeneratedMesh generated;
    std::unique_ptr<ferun::scene::SimpleModel> model;
    const ferun::core::Matrix* currentTransformation = nullptr;
    ferun::core::MersenneTwister* currentRandom = nullptr;
};

} // namespace brennix::scene::feature
