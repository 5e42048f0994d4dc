// The scene's update queues: 10,000 components moved every frame in "Parallel0" beside the same
// components in "Serial", in the same run; the ratio is the parallel queue's speed-up. The
// scene's render queues: 10,000 simple models recorded on one thread and on every thread.
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/Component.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderQueueManager.h"

#include "Support/BenchVideo.h"
#include "Support/Threads.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A node that drifts and turns a little every frame, as map decorations do.
class Drifter : public ferun::scene::Component {
public:
    using Component::Component;
    void update(double frameTime) override
    {
        const auto step = static_cast<float>(frameTime);
        angle += step;
        ferun::core::Vector next = getPosition();
        next.x += std::sin(angle) * step;
        next.y += std::cos(angle) * step;
        setPosition(next);
    }

private:
    float angle = 0;
};

void BM_SceneUpdate10000(benchmark::State& state, const char* queue)
{
    ferun::scene::Scene scene(ferun::bench::getVideo().get(), nullptr);
    std::vector<std::unique_ptr<Drifter>> nodes;
    for (int index = 0; index < 10000; ++index) {
        nodes.push_back(std::make_unique<Drifter>(&scene));
        scene.add(*nodes.back());
        nodes.back()->addUpdateQueue(scene.getUpdateQueueManager().get(queue));
    }
    for (auto _ : state) {
        scene.update(0.016);
    }
    state.counters["threads"] = scene.getUpdateQueueManager().getThreadCount();
}
BENCHMARK_CAPTURE(BM_SceneUpdate10000, Serial, "Serial")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneUpdate10000, Parallel0, "Parallel0")->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr int sceneBenchModelQueueCount = 16;

// The game's video data the lit models draw with, loaded once into the shared video system.
ferun::video::Video& getSceneBenchModelVideo()
{
    ferun::video::Video& video = ferun::bench::getVideo().get();
    static const bool loaded = [&video] {
        const std::filesystem::path folder = std::filesystem::path(BRENNIX_DATA_DIRECTORY) / "Video";
        video.getShaderManager().addDirectory(folder / "Shaders");
        video.getTextureManager().addDirectory(folder / "Textures");
        video.getRenderPassManager().addDirectory(folder / "RenderPasses");
        video.getFramebufferManager().addDirectory(folder / "Framebuffers");
        video.getPipelineManager().addDirectory(folder / "Pipelines");
        video.getMaterialManager().addDirectory(folder / "Materials");
        video.getMeshManager().addDirectory(folder / "Meshes");
        video.getShaderManager().loadUnloaded(1);
        video.getShaderManager().buildAll(1);
        for (const char* name : {"Display", "DisplayDepth", "ShadowMapColor", "ShadowMapDepth"}) {
            video.getTextureManager().get(name, false).load();
        }
        for (const char* name : {"Default", "ShadowMap"}) {
            video.getRenderPassManager().get(name, false).load();
            video.getRenderPassManager().get(name, false).build();
        }
        for (const char* name : {"Display", "ShadowMapColor"}) {
            video.getFramebufferManager().get(name, false).load();
            video.getFramebufferManager().get(name, false).build();
        }
        for (const char* name : {"SimpleModel", "SimpleModelOccluder"}) {
            video.getPipelineManager().get(name, false).load();
            video.getPipelineManager().get(name, false).build();
        }
        video.getMaterialManager().get("ShadowMap", false).load();
        video.getMeshManager().get("Cube", false).load();
        return true;
    }();
    static_cast<void>(loaded);
    return video;
}

// The game's queues: the casters into the shadow map, then the models spread over several
// queues of the picture, so that whole queues can go to different threads.
void addSceneBenchModelQueues(ferun::video::Video& video, ferun::video::RenderQueueManager& manager)
{
    auto shadows = std::make_unique<ferun::video::RenderQueue>(video, "Shadows");
    shadows->framebuffer = &video.getFramebufferManager().get("ShadowMapColor", false);
    shadows->clearColor = ferun::core::Color(0, 0, 0, 0);
    manager.add(std::move(shadows));
    for (int index = 0; index < sceneBenchModelQueueCount; ++index) {
        auto models = std::make_unique<ferun::video::RenderQueue>(video, "Models" + std::to_string(index));
        models->framebuffer = &video.getFramebufferManager().get("Display", false);
        models->clearColor = ferun::core::Color(0.1f, 0.2f, 0.4f, 1);
        manager.add(std::move(models));
    }
}

// The scene of the recording benchmarks: 10,000 lit cubes, one in sixteen casting a shadow,
// walked into the scene's render queues every frame and handed to the manager being measured.
class SceneBenchModels {
public:
    SceneBenchModels()
        : video(getSceneBenchModelVideo()), scene(video, nullptr), camera(&scene),
          cube(video.getMeshManager().get("Cube", false)), material(video.getMaterialManager().get("ShadowMap", false))
    {
        camera.setPosition(ferun::core::Vector(0, -40, 30));
        camera.lookAt(ferun::core::Vector(0, 0, 0), ferun::core::Vector(0, 0, 1));
        scene.setCamera(&camera);
        addSceneBenchModelQueues(video, scene.getRenderQueueManager());
        ferun::video::Pipeline& lit = video.getPipelineManager().get("SimpleModel", false);
        ferun::video::Pipeline& occluder = video.getPipelineManager().get("SimpleModelOccluder", false);
        for (int index = 0; index < 10000; ++index) {
            models.push_back(std::make_unique<ferun::scene::SimpleModel>(&scene));
            ferun::scene::SimpleModel& model = *models.back();
            model.setMesh(&cube);
            model.setMaterial(&material);
            model.setPipeline(&lit);
            model.setPosition(ferun::core::Vector(static_cast<float>(index % 100) * 0.5f - 25,
                                                  static_cast<float>(index / 100) * 0.5f - 25, 0));
            model.setScale(ferun::core::Vector(0.2f, 0.2f, 0.2f));
            model.setColor(ferun::core::Vector(0.8f, 0.2f, 0.2f, 1));
            model.addRenderQueue("Models" + std::to_string(index % sceneBenchModelQueueCount), nullptr);
            if (index % 16 == 0) {
                std::unique_ptr<ferun::video::Renderable> proxy = model.createRenderableProxy("SimpleModelOccluder");
                proxy->setPipeline(&occluder);
                model.addRenderQueue("Shadows", std::move(proxy));
            }
            scene.add(model);
        }
        scene.update(0);
    }
    ~SceneBenchModels() { video.getRenderer().waitForDeviceToIdle(); }

    // A manager with the scene's queues, recording on `threads` threads, warmed up: both frame
    // slots have recorded often enough that the uniform buffers and command pools have grown
    // to the frame and the timed frames build nothing (each recording thread's uniform buffers
    // grow to the most draws it has recorded in a frame of the slot, which depends on the parts
    // it happens to help with).
    std::unique_ptr<ferun::video::RenderQueueManager> makeManager(unsigned threads)
    {
        auto manager = std::make_unique<ferun::video::RenderQueueManager>(video, threads);
        addSceneBenchModelQueues(video, *manager);
        for (int frame = 0; frame < 32; ++frame) {
            record(*manager);
        }
        return manager;
    }

    // One frame into the manager, once the frames before it are drawn; only its render is
    // timed, in wall-clock and in processor seconds of every thread of the process (the
    // driver's included). The pages the process faulted in meanwhile are added to pageFaults.
    ferun::bench::Timing record(ferun::video::RenderQueueManager& manager, long* pageFaults = nullptr)
    {
        scene.render();
        for (const std::unique_ptr<ferun::video::RenderQueue>& queue : scene.getRenderQueueManager().getQueues()) {
            manager.get(queue->getName()).items.swap(queue->items);
        }
        ferun::video::PrimaryCommandBuffer commands(video);
        commands.setTrackingFrame(false);
        commands.build();
        commands.begin();
        // Uploads go before the passes.
        cube.markUsed(commands);
        material.markUsed(commands);
        // The device here is the processor itself: its threads drawing the last frame would
        // take cores from the recording threads and time the processor's sharing instead of
        // the recording, so every frame starts with the last one drawn.
        video.getRenderer().waitForDeviceToIdle();
        ferun::bench::Timing timing;
        rusage usageBefore{};
        getrusage(RUSAGE_SELF, &usageBefore);
        const double processorBefore = ferun::bench::processorSeconds();
        const auto start = std::chrono::steady_clock::now();
        manager.render(commands);
        timing.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        timing.processor = ferun::bench::processorSeconds() - processorBefore;
        if (pageFaults != nullptr) {
            rusage usageAfter{};
            getrusage(RUSAGE_SELF, &usageAfter);
            *pageFaults += usageAfter.ru_minflt - usageBefore.ru_minflt;
        }
        commands.end();
        commands.submit();
        video.getRenderer().advanceToNextFrame();
        return timing;
    }

private:
    ferun::video::Video& video;
    ferun::scene::Scene scene;
    ferun::scene::Camera camera;
    ferun::video::Mesh& cube;
    ferun::video::Material& material;
    std::vector<std::unique_ptr<ferun::scene::SimpleModel>> models;
};

// The recording of SceneBenchModels through a render-queue manager of `threads` recording
// threads (0: every hardware thread), after a warm-up. Only the manager's render is timed. The
// all-threads run also records every frame through a one-thread manager, in turn with its own,
// and puts its speed-up over that one beside the target of half a speed-up per thread, and
// beside how far arithmetic that shares nothing scales on the machine at the moment.
void BM_SimpleModelRecording10000(benchmark::State& state, unsigned threads)
{
    if (threads == 0) {
        threads = ferun::core::CPU::getHardwareConcurrency();
    }
    SceneBenchModels models;
    const std::unique_ptr<ferun::video::RenderQueueManager> manager = models.makeManager(threads);
    std::unique_ptr<ferun::video::RenderQueueManager> oneThread;
    if (threads > 1) {
        oneThread = models.makeManager(1);
    }
    ferun::bench::Timing timing;
    ferun::bench::Timing oneThreadTiming;
    long pageFaults = 0;
    double recordingThreads = 0;
    for (auto _ : state) {
        const ferun::bench::Timing frame = models.record(*manager, &pageFaults);
        recordingThreads += manager->getRecordingThreadCount();
        state.SetIterationTime(frame.wall);
        timing.wall += frame.wall;
        timing.processor += frame.processor;
        if (oneThread) {
            const ferun::bench::Timing reference = models.record(*oneThread);
            oneThreadTiming.wall += reference.wall;
            oneThreadTiming.processor += reference.processor;
        }
    }

    const double frames = static_cast<double>(state.iterations());
    state.counters["threads"] = threads;
    state.counters["render wall ms per frame"] = 1000 * timing.wall / frames;
    state.counters["render CPU ms per frame"] = 1000 * timing.processor / frames;
    // Memory the recording takes afresh every frame instead of reusing: each page costs a fault.
    state.counters["page faults per frame"] = static_cast<double>(pageFaults) / frames;
    // The threads' secondary buffers of both frame slots after the run.
    state.counters["secondary buffers"] =
        static_cast<double>(manager->getCommandBufferCount(0) + manager->getCommandBufferCount(1));
    if (oneThread) {
        state.counters["1-thread wall ms per frame"] = 1000 * oneThreadTiming.wall / frames;
        // Above 1: processor time the threads lose to each other (locks, shared cache lines).
        state.counters["CPU ratio to 1 thread"] = timing.processor / oneThreadTiming.processor;
        state.counters["speed-up"] = oneThreadTiming.wall / timing.wall;
        state.counters["target speed-up"] = 0.5 * threads;
        state.counters["machine speed-up"] =
            ferun::bench::arithmeticRate(threads) / ferun::bench::arithmeticRate(1);
        // The same for copies in each thread's own first-level cache: on a virtual machine whose
        // processors share cores with other work this falls below the arithmetic's, and the
        // recording's time an item grows alike.
        state.counters["machine speed-up, cache copies"] =
            ferun::bench::cacheCopyRate(threads) / ferun::bench::cacheCopyRate(1);
        // Threads that took a part, on average: the system may run a woken worker on a processor
        // already busy, too late to take one.
        state.counters["recording threads per frame"] = recordingThreads / frames;
    }
}
BENCHMARK_CAPTURE(BM_SimpleModelRecording10000, OneThread, 1u)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(100);
BENCHMARK_CAPTURE(BM_SimpleModelRecording10000, AllThreads, 0u)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(100);

} // namespace
