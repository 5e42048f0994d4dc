#pragma once

#include "Brennix/Scene/Feature/GeneratedMesh.h"
#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Scene/SimpleModel.h"

#include <cstdint>
#include <vector>

namespace ferun::scene {
class SimpleParticleSystem;
}
namespace brennix::world {
class TerrainObjects;
class VegetationModel;
} // namespace brennix::world

namespace brennix::scene::feature {

// Bushes and trees scattered in clusters around the tile's nine block places, merged into one
// mesh drawn by the shared "Vegetation" queue, with an optional effect fed by emitters on the
// ground at the cluster centres. The layout comes from a generator of its own seeded with the
// game's seed and the tile's id, so a tile looks the same on every machine and after every
// load; plants keep off the footprints of the features around (rivers, city blocks). Removed
// during play, the plants sink into the ground within a second.
class Vegetation : public GenericFeature<ferun::scene::SimpleModel> {
public:
    // A candidate plant: the set it was drawn for and its ground point.
    struct Placement {
        const world::TerrainObjects* set;
        ferun::core::Vector position;
    };

    // Floats of a plant vertex: the ground layout and its origin (ground point and phase).
    static constexpr std::uint32_t vertexSize = 16;

    // Asserts "!worldModel.getEffectEmitterBlueprint().empty()" for an effect without emitter.
    Vegetation(Scene& scene, const world::Feature& feature, const world::VegetationModel& model);
    ~Vegetation() override;

    void refresh() override;
    bool avoidsFootprints() const override { return true; }
    void disappear() override;
    bool isDeletable() const override { return sinkTime >= 1.0f; }

    void update(double frameTime) override;
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
    // Itself (while it sinks), and its effect only while the tile is drawn: a large map's
    // thousands of forests would otherwise emit their leaves into nothing every frame.
    void enqueueUpdate() override;

    // The candidates of one set around the base point: per block place a disc of radius 64
    // with a drawn number of plants, dropped on water, on ground more than 32 off the base
    // height, and on slopes of 22.5 degrees or more. With an effect, one ground emitter per place.
    void scatter(std::vector<Placement>& placements, const world::TerrainObjects& set, const ferun::core::Vector& base,
                 ferun::core::MersenneTwister& random);

    ferun::scene::SimpleParticleSystem* getEffect() const { return effect.get(); }
    std::uint32_t getPlantCount() const { return plantCount; }
    float getSinkTime() const { return sinkTime; }

private:
    const world::VegetationModel& worldModel;
    GeneratedMesh generated;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> effect;
    std::uint32_t plantCount = 0;
    float sinkTime = 0.0f;
};

} // namespace brennix::scene::feature
