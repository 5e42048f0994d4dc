#pragma once

#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ferun::core {
class MersenneTwister;
}

namespace brennix::world {

// The scenery a feature scatters over its tile: a weighted list of mesh names drawn with one
// material, in clusters of a size range, each object scaled within a range. A tile merges the
// sets of its features into one per kind and the scene draws from the merged set.
//
// Weights are kept in hundredths as whole numbers, so a draw is an integer draw and two
// toolchains pick the same mesh from the same seed.
class TerrainObjects : public ferun::core::Serializable {
public:
    TerrainObjects() = default;
    TerrainObjects(const TerrainObjects&) = default;
    TerrainObjects& operator=(const TerrainObjects&) = default;
    ~TerrainObjects() override;

    // A key the set does not know is only a warning. A mesh weight that is negative, not a
    // number, or that makes the hundredths overflow (alone or summed) fails the definition:
    // the draw could otherwise never reach some meshes or pick outside the list.
    void deserializeNode(const Node& node) override;
    // The element, then its cluster sizes: from 0 to limits::maxClusterSize, the least not
    // above the most, or the definition fails (the scene draws that many objects a place).
    void deserialize(const Node& node) override;
    using ferun::core::Serializable::deserialize;

    // One mesh name drawn with the calling thread's random engine, each mesh with the chance of
    // its weight; asserts "id" for a set without weight.
    const std::string& getRandomMesh() const;
    // The same draw from the caller's own generator: the scene's seeded layouts.
    const std::string& getRandomMesh(ferun::core::MersenneTwister& random) const;

    // Lays this set over the target: the meshes and their weights when this set has any, the
    // material when this one names one, the size and scale ranges always. The target keeps its
    // density modifier.
    void mergeInto(TerrainObjects& target) const;

    std::int32_t getClusterSizeMax() const { return clusterSizeMax; }
    std::int32_t getClusterSizeMin() const { return clusterSizeMin; }
    double getDensityModifier() const { return densityModifier; }
    const std::string& getMaterial() const { return material; }
    const std::vector<std::string>& getMeshes() const { return meshes; }
    // The weight in hundredths of the mesh at the same index.
    const std::vector<std::int32_t>& getMeshWeights() const { return meshWeights; }
    std::int32_t getTotalWeight() const { return totalWeight; }
    double getScaleMax() const { return scaleMax; }
    double getScaleMin() const { return scaleMin; }

private:
    void readMeshes(const Node& node);

    std::int32_t clusterSizeMax = 0;
    std::int32_t clusterSizeMin = 0;
    double densityModifier = 1.0;
    std::string material;
    std::vector<std::string> meshes;
    std::vector<std::int32_t> meshWeights;
    std::int32_t totalWeight = 0;
    double scaleMax = 1.0;
    double scaleMin = 1.0;
};

// Ground decals; a kind of its own so that a tile's decals and rocks stay apart.
class Decals : public TerrainObjects {};

// Rocks.
class Rocks : public TerrainObjects {};

// Bushes and trees.
class Vegetation : public ferun::core::Serializable {
public:
    // "bushes" and "trees"; any other key is skipped without a word.
    void deserializeNode(const Node& node) override;
    void mergeInto(Vegetation& target) const;

    const TerrainObjects& getBushes() const { return bushes; }
    const TerrainObjects& getTrees() const { return trees; }

private:
    TerrainObjects bushes;
    TerrainObjects trees;
};

} // namespace brennix::world
