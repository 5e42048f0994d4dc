#include "Ferun/Video/Renderer.h"

#include "Support/BenchVideo.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

// A frame with nothing drawn: acquire, the composite of the display picture into the swap
// chain's image, submit, present and the frame advance, on the software driver. Its CPU time
// is a trend to watch from build to build, not a limit: the driver's own threads count in the
// process time beside the engine's thread.
static void BM_EmptyFrame(benchmark::State& state)
{
    static ferun::bench::BenchVideo video(BRENNIX_DATA_DIRECTORY);
    ferun::video::Renderer& renderer = video.renderer();
    if (!renderer.hasSwapChain()) {
        state.SkipWithError("No swap chain.");
        return;
    }
    const double processBefore = processSeconds();
    for (auto _ : state) {
        renderer.submitFrame();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["process CPU ms per frame"] = (processSeconds() - processBefore) * 1000 / frames;
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
