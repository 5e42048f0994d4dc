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
// ground at the cluster centres. The mesh writes the plants' vertices only while it is built
// and frees them once they are uploaded, so a tile holds its plants' places alone. The layout comes from a generator of its own seeded with the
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
    void walkUpdate(ferun::scene::UpdateWalk& walk) override;

    // The candidates of one set around the base point: per block place a disc of radius 64
    // with a drawn number of plants, dropped on water, on ground more than 32 off the base
    // height, and on slopes of 22.5 degrees or more. With an effect, one ground emitter per place.
    void scatter(std::vector<Placement>& placements, const world::TerrainObjects& set, const ferun::core::Vector& base,
                 ferun::core::MersenneTwister& random);

    // The plants' vertices as the mesh draws them, written anew: the mesh keeps none between
    // its builds.
    std::vector<float> getVertexData() const;

    ferun::scene::SimpleParticleSystem* getEffect() const { return effect.get(); }
    std::uint32_t getPlantCount() const { return static_cast<std::uint32_t>(plants.size()); }
    std::size_t getVertexCount() const { return vertexCount; }
    // The bytes the plants' places take, as reserved.
    std::size_t getPlantBytes() const { return plants.capacity() * sizeof(Plant); }
    float getSinkTime() const { return sinkTime; }

private:
    // A plant that grows: what the mesh's build needs to write its vertices, a small part of
    // their bytes (a tree's forty vertices take 2.5 KB).
    struct Plant {
        const ferun::video::Mesh* mesh;
        // The ground point and the phase of the plant's sway.
        ferun::core::Vector origin;
        float angle;
        float scale;
    };

    // Appends every plant's vertices, transformed onto its place, to the list.
    void writeVertices(std::vector<float>& out) const;

    const world::VegetationModel& worldModel;
    std::vector<Plant> plants;
    std::size_t vertexCount = 0;
    GeneratedMesh generated;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> effect;
    float sinkTime = 0.0f;
};

} // namespace brennix::scene::feature
