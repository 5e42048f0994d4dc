#include "Brennix/Scene/Feature/Bedrock.h"
#include "Brennix/Scene/Feature/Buildings.h"
#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/HegemonRuin.h"
#include "Brennix/Scene/Feature/MaskedGroundDecal.h"
#include "Brennix/Scene/Feature/River.h"
#include "Brennix/Scene/Feature/Rocks.h"
#include "Brennix/Scene/Feature/Vegetation.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Renderable.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include "Support/GameSceneHarness.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

// The scene features of a generated map of the largest preset (128 x 96), on the software driver
// under the virtual X server. Per kind (plants, rocks, rivers, city blocks) the kind's features
// made anew from the world's announcement, as the scene's build makes them, beside a bare loop
// that writes the same vertices the kind's meshes end up with (the least placing those
// instances can cost), their quotient in "ratioToBare" from the two run in turn; plants and rocks write their vertices only as their meshes are built,
// which the walk after a load does (below), and "listMB" is what the kind's meshes keep in
// their own lists meanwhile. Then the plants' share of a frame's tree walk, which hands every
// tile's plants to the "Vegetation" queue, beside a bare loop handing the same plant models over
// ("ratioToBareInstances", the two run in turn).

namespace {

constexpr std::uint32_t largestPreset = 2;

namespace feature = brennix::scene::feature;

std::unique_ptr<brennix::test::GameSceneHarness>& largestScene()
{
    static std::unique_ptr<brennix::test::GameSceneHarness> harness;
    return harness;
}

brennix::test::GameSceneHarness& builtLargestScene()
{
    std::unique_ptr<brennix::test::GameSceneHarness>& harness = largestScene();
    if (!harness) {
        harness = std::make_unique<brennix::test::GameSceneHarness>(5, largestPreset, nullptr, false);
        harness->build();
    }
    return *harness;
}

void releaseLargestScene(const benchmark::State&) { largestScene().reset(); }

// The world features whose scene features are of the kind, in id order.
template <class Kind>
std::vector<const brennix::world::Feature*> featuresOfKind(brennix::scene::Scene& scene)
{
    std::vector<const brennix::world::Feature*> found;
    for (feature::Feature* shown : scene.getFeatureManager().getAll()) {
        if (dynamic_cast<Kind*>(shown) != nullptr) {
            found.push_back(&shown->getWorldFeature());
        }
    }
    return found;
}

// The meshes the kind's feature draws.
std::vector<const ferun::video::Mesh*> drawnMeshesOf(feature::Feature& shown)
{
    ferun::video::Renderable* drawn = nullptr;
    if (auto* buildings = dynamic_cast<feature::Buildings*>(&shown)) {
        drawn = &buildings->getModel();
    } else if (auto* rocks = dynamic_cast<feature::Rocks*>(&shown)) {
        drawn = &rocks->getModel();
    } else if (auto* bedrock = dynamic_cast<feature::Bedrock*>(&shown)) {
        drawn = &bedrock->getSurface();
    } else if (auto* ruin = dynamic_cast<feature::HegemonRuin*>(&shown)) {
        drawn = &ruin->getModel();
    } else {
        drawn = dynamic_cast<ferun::video::Renderable*>(&shown);
    }
    if (drawn == nullptr || drawn->getMesh() == nullptr) {
        return {};
    }
    return {drawn->getMesh()};
}

// The vertex lists those meshes draw (the plants' and rocks' written anew: their meshes keep
// none).
std::vector<std::vector<float>> meshesOf(feature::Feature& shown)
{
    if (auto* plants = dynamic_cast<feature::Vegetation*>(&shown)) {
        return {plants->getVertexData()};
    }
    if (auto* rocks = dynamic_cast<feature::Rocks*>(&shown)) {
        return {rocks->getVertexData()};
    }
    std::vector<std::vector<float>> meshes;
    for (const ferun::video::Mesh* mesh : drawnMeshesOf(shown)) {
        meshes.push_back(mesh->getVertices().getData());
    }
    return meshes;
}

// The scene features of the world features deleted and made anew from the world's
// announcement, as the scene's build makes them.
void remake(brennix::test::GameSceneHarness& harness, const std::vector<const brennix::world::Feature*>& kind)
{
    feature::FeatureManager& features = harness.get().getFeatureManager();
    for (const brennix::world::Feature* worldFeature : kind) {
        features.remove(worldFeature->getID()).reset();
    }
    for (const brennix::world::Feature* worldFeature : kind) {
        features.onMessage(
            brennix::world::FeatureAddedMessage(const_cast<brennix::world::Feature&>(*worldFeature), harness.getWorld()));
    }
}

template <class Kind>
void FeatureBuild(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestScene();
    brennix::scene::Scene& scene = harness.get();
    feature::FeatureManager& features = scene.getFeatureManager();
    const std::vector<const brennix::world::Feature*> kind = featuresOfKind<Kind>(scene);
    std::size_t floats = 0;
    for (auto _ : state) {
        remake(harness, kind);
    }
    std::vector<std::vector<float>> bare;
    for (const brennix::world::Feature* worldFeature : kind) {
        for (std::vector<float>& mesh : meshesOf(features.get(worldFeature->getID()))) {
            bare.push_back(std::move(mesh));
        }
    }
    std::vector<float> out;
    const auto bareLoop = [&] {
        for (const std::vector<float>& mesh : bare) {
            out.clear();
            out.insert(out.end(), mesh.begin(), mesh.end());
            benchmark::DoNotOptimize(out.data());
        }
    };
    // Once first, so that the list's growth is not counted against the bare loop.
    bareLoop();
    state.counters["ratioToBare"] = ferun::bench::interleavedRatio([&] { remake(harness, kind); }, bareLoop, 3, 1);
    // What the meshes' own lists hold between their builds, as reserved.
    double listBytes = 0;
    for (const brennix::world::Feature* worldFeature : kind) {
        for (const std::vector<float>& mesh : meshesOf(features.get(worldFeature->getID()))) {
            floats += mesh.size();
        }
        for (const ferun::video::Mesh* mesh : drawnMeshesOf(features.get(worldFeature->getID()))) {
            listBytes += static_cast<double>(mesh->getVertices().getData().capacity() * sizeof(float));
        }
    }
    state.counters["features"] = static_cast<double>(kind.size());
    state.counters["vertexFloats"] = static_cast<double>(floats);
    state.counters["listMB"] = listBytes / 1e6;
}

// The same vertices written into one reused list, feature by feature.
template <class Kind>
void FeatureBareVertices(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestScene();
    brennix::scene::Scene& scene = harness.get();
    std::vector<std::vector<float>> meshes;
    for (const brennix::world::Feature* worldFeature : featuresOfKind<Kind>(scene)) {
        for (std::vector<float>& mesh : meshesOf(scene.getFeatureManager().get(worldFeature->getID()))) {
            meshes.push_back(std::move(mesh));
        }
    }
    std::vector<float> out;
    for (auto _ : state) {
        for (const std::vector<float>& mesh : meshes) {
            out.clear();
            out.insert(out.end(), mesh.begin(), mesh.end());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["meshes"] = static_cast<double>(meshes.size());
}

BENCHMARK_TEMPLATE(FeatureBuild, feature::Vegetation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Teardown(releaseLargestScene);
BENCHMARK_TEMPLATE(FeatureBareVertices, feature::Vegetation)->Unit(benchmark::kMillisecond)->Teardown(releaseLargestScene);
BENCHMARK_TEMPLATE(FeatureBuild, feature::Rocks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Teardown(releaseLargestScene);
BENCHMARK_TEMPLATE(FeatureBareVertices, feature::Rocks)->Unit(benchmark::kMillisecond)->Teardown(releaseLargestScene);
BENCHMARK_TEMPLATE(FeatureBuild, feature::River)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Teardown(releaseLargestScene);
BENCHMARK_TEMPLATE(FeatureBareVertices, feature::River)->Unit(benchmark::kMillisecond)->Teardown(releaseLargestScene);
BENCHMARK_TEMPLATE(FeatureBuild, feature::Buildings)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Teardown(releaseLargestScene);
BENCHMARK_TEMPLATE(FeatureBareVertices, feature::Buildings)->Unit(benchmark::kMillisecond)->Teardown(releaseLargestScene);
BENCHMARK_TEMPLATE(FeatureBuild, feature::Bedrock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Teardown(releaseLargestScene);
BENCHMARK_TEMPLATE(FeatureBareVertices, feature::Bedrock)->Unit(benchmark::kMillisecond)->Teardown(releaseLargestScene);
BENCHMARK_TEMPLATE(FeatureBuild, feature::HegemonRuin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Teardown(releaseLargestScene);
BENCHMARK_TEMPLATE(FeatureBareVertices, feature::HegemonRuin)->Unit(benchmark::kMillisecond)->Teardown(releaseLargestScene);

// The process's resident bytes, from the kernel's page count.
double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * 4096.0 / 1e6;
}

// A geometry list's bytes: its CPU data as reserved, its GPU buffers as allocated.
template <class List>
void addListBytes(const List& list, double& cpu, double& gpu)
{
    cpu += static_cast<double>(list.getData().capacity() * sizeof(list.getData()[0]));
    gpu += static_cast<double>(list.getBuffer(0).getAllocatedSize() + list.getBuffer(1).getAllocatedSize());
}

// What the plants of the whole map hold once drawn, made anew each iteration as the scene's
// build makes them: their merged meshes' CPU data (with the plants' places) and GPU buffers,
// and their leaves' effects (emitters, particles and the particles' mesh). Beside it the bytes
// the plants' vertices need drawn once ("drawnMB"), the least a merged mesh per tile can take.
// Megabytes of 1,000,000 bytes; the video memory's budget and the process's resident size for
// the whole scene.
void FeatureVegetationMemory(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestScene();
    brennix::scene::Scene& scene = harness.get();
    feature::FeatureManager& features = scene.getFeatureManager();
    const std::vector<const brennix::world::Feature*> kind = featuresOfKind<feature::Vegetation>(scene);
    for (auto _ : state) {
        remake(harness, kind);
        // The walk builds the meshes it meets.
        scene.ferun::scene::Scene::render();
    }
    double cpu = 0;
    double gpu = 0;
    double drawn = 0;
    double effects = 0;
    double plants = 0;
    for (const brennix::world::Feature* worldFeature : kind) {
        auto& shown = dynamic_cast<feature::Vegetation&>(features.get(worldFeature->getID()));
        const ferun::video::Mesh& mesh = *shown.getMesh();
        addListBytes(mesh.getVertices(), cpu, gpu);
        if (mesh.getIndices() != nullptr) {
            addListBytes(*mesh.getIndices(), cpu, gpu);
        }
        drawn += static_cast<double>(mesh.getVertices().getBuiltCount()) * mesh.getVertices().getLayout().getSize() *
                 sizeof(float);
        plants += shown.getPlantCount();
        cpu += static_cast<double>(shown.getPlantBytes());
        if (const ferun::scene::SimpleParticleSystem* effect = shown.getEffect()) {
            double effectGpu = 0;
            effects += sizeof(*effect) + static_cast<double>(effect->getParticles().capacity() * sizeof(ferun::scene::Particle));
            for (const auto& emitter : effect->getEmitters()) {
                effects += sizeof(*emitter) + static_cast<double>(emitter->getSpawnTimes().capacity() * sizeof(float));
            }
            addListBytes(effect->getMesh()->getVertices(), effects, effectGpu);
            addListBytes(*effect->getMesh()->getIndices(), effects, effectGpu);
            effects += effectGpu;
        }
    }
    state.counters["features"] = static_cast<double>(kind.size());
    state.counters["plants"] = plants;
    state.counters["cpuMB"] = cpu / 1e6;
    state.counters["gpuMB"] = gpu / 1e6;
    state.counters["effectsMB"] = effects / 1e6;
    state.counters["drawnMB"] = drawn / 1e6;
    state.counters["videoMemoryMB"] = static_cast<double>(scene.getVideo().getMemoryBudget().getUsed()) / 1e6;
    state.counters["residentMB"] = residentMegabytes();
}
BENCHMARK(FeatureVegetationMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Teardown(releaseLargestScene);

// The whole map's tree walk into the render queues, every tile shown: the plants among all else.
void FeatureVegetationFrameWalk(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestScene();
    brennix::scene::Scene& scene = harness.get();
    // The first walk builds the meshes it meets.
    scene.ferun::scene::Scene::render();
    for (auto _ : state) {
        scene.ferun::scene::Scene::render();
        benchmark::DoNotOptimize(scene.getDrawList().data());
    }
    std::size_t plants = 0;
    for (const auto& [queue, drawable] : scene.getDrawList()) {
        plants += queue == "Vegetation" ? 1 : 0;
    }
    state.counters["vegetationItems"] = static_cast<double>(plants);
    state.counters["items"] = static_cast<double>(scene.getDrawList().size());
    std::vector<ferun::video::Renderable*> models;
    for (feature::Feature* shown : scene.getFeatureManager().getAll()) {
        if (auto* vegetation = dynamic_cast<feature::Vegetation*>(shown)) {
            models.push_back(vegetation);
        }
    }
    std::vector<ferun::video::Renderable*> queue;
    state.counters["ratioToBareInstances"] = ferun::bench::interleavedRatio(
        [&] {
            scene.ferun::scene::Scene::render();
            benchmark::DoNotOptimize(scene.getDrawList().data());
        },
        [&] {
            queue.clear();
            for (ferun::video::Renderable* model : models) {
                model->markUsed();
                queue.push_back(model);
            }
            benchmark::DoNotOptimize(queue.data());
        },
        10, 1);
}
BENCHMARK(FeatureVegetationFrameWalk)->Unit(benchmark::kMillisecond)->Teardown(releaseLargestScene);

// The same walk when every tile's plants are drawn for the first time since their refresh, as
// after a load: each plant mesh writes its vertices and uploads them as the walk meets it.
void FeatureVegetationFirstWalk(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestScene();
    brennix::scene::Scene& scene = harness.get();
    std::vector<ferun::video::Mesh*> meshes;
    for (feature::Feature* shown : scene.getFeatureManager().getAll()) {
        if (auto* vegetation = dynamic_cast<feature::Vegetation*>(shown)) {
            meshes.push_back(vegetation->getMesh());
        }
    }
    scene.ferun::scene::Scene::render();
    for (auto _ : state) {
        for (ferun::video::Mesh* mesh : meshes) {
            mesh->invalidate();
        }
        scene.ferun::scene::Scene::render();
        benchmark::DoNotOptimize(scene.getDrawList().data());
    }
    state.counters["vegetationMeshes"] = static_cast<double>(meshes.size());
}
BENCHMARK(FeatureVegetationFirstWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Teardown(releaseLargestScene);

// The plant models handed to a list, as the walk hands them to their queue.
void FeatureVegetationBareInstances(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestScene();
    std::vector<ferun::video::Renderable*> plants;
    for (feature::Feature* shown : harness.get().getFeatureManager().getAll()) {
        if (auto* vegetation = dynamic_cast<feature::Vegetation*>(shown)) {
            plants.push_back(vegetation);
        }
    }
    std::vector<ferun::video::Renderable*> queue;
    for (ferun::video::Renderable* plant : plants) {
        plant->markUsed();
    }
    for (auto _ : state) {
        queue.clear();
        for (ferun::video::Renderable* plant : plants) {
            plant->markUsed();
            queue.push_back(plant);
        }
        benchmark::DoNotOptimize(queue.data());
    }
    state.counters["vegetationItems"] = static_cast<double>(plants.size());
}
BENCHMARK(FeatureVegetationBareInstances)->Unit(benchmark::kMillisecond)->Teardown(releaseLargestScene);

// A frame's update of the whole scene (camera, culling, units, features, their effects) with
// the features as they are, then with every feature's component inactive, so that the
// difference is what the features' updates (flows, herds, outposts, leaves and sparks where the
// tiles are drawn) and their walk cost.
void FeatureSceneUpdate(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestScene();
    brennix::scene::Scene& scene = harness.get();
    const bool active = state.range(0) != 0;
    for (feature::Feature* shown : scene.getFeatureManager().getAll()) {
        if (shown != nullptr) {
            shown->getComponent()->setActive(active);
        }
    }
    for (auto _ : state) {
        scene.update(1.0 / 60.0);
    }
    for (feature::Feature* shown : scene.getFeatureManager().getAll()) {
        if (shown != nullptr) {
            shown->getComponent()->setActive(true);
        }
    }
}
BENCHMARK(FeatureSceneUpdate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Teardown(releaseLargestScene);

} // namespace
