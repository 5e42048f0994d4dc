#include "Brennix/World/Type/Map/TerrainObjects.h"
#include "Ferun/Core/Random.h"

#include <benchmark/benchmark.h>

#include <boost/property_tree/ptree.hpp>

#include <string>

namespace {

// A tree set as a forest carries it: a few meshes of uneven weights.
brennix::world::TerrainObjects makeTrees()
{
    boost::property_tree::ptree meshes;
    const char* names[] = {"Pine", "Oak", "Birch", "DeadTree"};
    const char* weights[] = {"3", "2", "1.5", "0.25"};
    for (int index = 0; index < 4; ++index) {
        boost::property_tree::ptree mesh;
        mesh.put("<xmlattr>.name", names[index]);
        mesh.put("<xmlattr>.weight", weights[index]);
        meshes.add_child("mesh", mesh);
    }
    boost::property_tree::ptree trees;
    trees.add_child("meshes", meshes);
    brennix::world::TerrainObjects set;
    set.deserialize(ferun::core::Serializable::Node("trees", trees));
    return set;
}

// The scene draws one mesh per object of a tile's scenery.
void TerrainObjectsRandomMesh(benchmark::State& state)
{
    const brennix::world::TerrainObjects trees = makeTrees();
    ferun::core::Random::seed(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&trees.getRandomMesh());
    }
}
BENCHMARK(TerrainObjectsRandomMesh);

// Reference: the bare integer draw over the same total weight.
void TerrainObjectsReferenceDraw(benchmark::State& state)
{
    const std::int32_t total = makeTrees().getTotalWeight();
    ferun::core::Random::seed(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ferun::core::Random::getInt(0, total - 1));
    }
}
BENCHMARK(TerrainObjectsReferenceDraw);

} // namespace
