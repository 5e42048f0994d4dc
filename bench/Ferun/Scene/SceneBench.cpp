// The scene's update queues: 10,000 components moved every frame in "Parallel0" beside the same
// components in "Serial", in the same run; the ratio is the parallel queue's speed-up.
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Component.h"
#include "Ferun/Scene/Scene.h"

#include "Support/BenchVideo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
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

} // namespace
