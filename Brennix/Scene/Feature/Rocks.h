#pragma once

#include "Brennix/Scene/Feature/GeneratedMesh.h"
#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Scene/Container.h"

#include <memory>

namespace ferun::scene {
class SimpleModel;
}
namespace brennix::world {
class RocksModel;
}

namespace brennix::scene::feature {

// Rocks on six of the tile's block places: each place applies a blueprint drawn from the
// tile's merged rock description, whose "model" elements place rock meshes (a drawn size
// factor each), leaning with the ground and sunk a little on slopes, clear of the footprints
// around. One mesh for the tile in the shared "Features" queue; the layout is the tile's own.
class Rocks : public GenericFeature<ferun::scene::Container> {
public:
    Rocks(Scene& scene, const world::Feature& feature, const world::RocksModel& model);
    ~Rocks() override;

    void refresh() override;
    bool avoidsFootprints() const override { return true; }
    // "model" elements while a blueprint is applied; others are ignored.
    void deserializeNode(const Node& node) override;

    ferun::scene::SimpleModel& getModel() const { return *model; }
    std::uint32_t getRockCount() const { return rockCount; }

private:
    GeneratedMesh generated;
    std::unique_ptr<ferun::scene::SimpleModel> model;
    const ferun::core::Matrix* currentTransformation = nullptr;
    ferun::core::MersenneTwister* currentRandom = nullptr;
    std::uint32_t rockCount = 0;
};

} // namespace brennix::scene::feature
