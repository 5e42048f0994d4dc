#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/EOS/EOS.h"
#include "Ferun/Distribution/EOS/Matchmaking.h"
#include "Ferun/Distribution/EOS/User.h"

#include "Support/Distribution/EOS/ScriptedSDK.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace ferun::distribution::eos;

// An engine core whose user data lives in a fresh temporary folder.
std::unique_ptr<ferun::core::Core> makeCore()
{
    static std::string documents = (std::filesystem::temp_directory_path() / "ferun-eos-bench-XXXXXX").string();
    static const bool made = ::mkdtemp(documents.data()) != nullptr;
    benchmark::DoNotOptimize(made);
    ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    static std::string program = "ferun_bench";
    static std::string portal = "-EpicPortal";
    static char* argv[] = {program.data(), portal.data(), nullptr};
    ferun::core::CoreParameters parameters;
    parameters.argc = 2;
    parameters.argv = argv;
    parameters.executableName = "Brennix";
    parameters.projectName = "Brennix";
    parameters.startCrashReporter = false;
    return std::make_unique<ferun::core::Core>(parameters);
}

// The frame's platform step with the platform off: what this build does every frame.
void platformFrameOff(benchmark::State& state)
{
    const auto core = makeCore();
    ferun::distribution::Distribution distribution(core.get());
    for (auto _ : state) {
        distribution.update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(platformFrameOff);

// The frame's platform step with the platform running, a player logged in and hosting a
// lobby, and nothing pending: the tick the library gets every frame. Beside it, one plain
// virtual call, the least a step through the library boundary can cost.
void platformFrameIdle(benchmark::State& state)
{
    const auto core = makeCore();
    auto sdk = std::make_shared<ferun::distribution::eos::ScriptedSDK>();
    sdk->setKeptLogin("bench");
    sdk->getService().addProductUser("bench");
    ferun::distribution::Distribution distribution(core.get());
    EOS& eos = distribution.getEOS();
    eos.setSDK(sdk);
    eos.initialize("5c1e8b3a9d6f04e27b8a1c5d3e9f6a21", "e27a1c94b6d03f5a8e1d7c29b4a60f13",
                   "Qm7Rt2Wx9Kb4Np6Lz3Hv8Jc5Fd1Gs0Ty", "Zr8Nq+Lb4Wv7Xe/Tk2Pm9Hc6Jd3Fy1Gs5Ua0Oi+Bw7Q",
                   "b3c95a1e07d24f8e9a6c1d5b2e8f7034");
    for (int frame = 0; frame < 4; ++frame) {
        distribution.update();
    }
    eos.getMatchmaking()->createLobby(ferun::distribution::LobbyVisibility::Public, 8);
    for (int frame = 0; frame < 4; ++frame) {
        distribution.update();
    }
    if (!eos.getUser()->isLoggedIn() || eos.getMatchmaking()->getLobbyID().empty() || sdk->getPendingCount() != 0) {
        state.SkipWithError("the platform did not settle");
    }
    for (auto _ : state) {
        distribution.update();
        benchmark::ClobberMemory();
    }
    // The share of a microsecond, the budget of the idle tick.
    state.counters["ofMicrosecond"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    distribution.quit();
}
BENCHMARK(platformFrameIdle);

struct Step {
    virtual ~Step() = default;
    virtual void run() = 0;
};
struct EmptyStep : Step {
    void run() override { benchmark::ClobberMemory(); }
};

void plainVirtualCall(benchmark::State& state)
{
    const std::unique_ptr<Step> step = std::make_unique<EmptyStep>();
    Step* pointer = step.get();
    for (auto _ : state) {
        // Hidden from the optimiser each time, so the call stays a call through the table.
        benchmark::DoNotOptimize(pointer);
        pointer->run();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(plainVirtualCall);

} // namespace
