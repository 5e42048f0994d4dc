#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include "Support/Distribution/Steam/ScriptedSDK.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ferun::distribution::steam;

// The frame's platform step with the store platform running, hosting a lobby with its data
// written and the statistics received, and nothing pending: the callback run the platform gets
// every frame. Compare with plainVirtualCall, the least a step through a boundary can cost.
void storeFrameIdle(benchmark::State& state)
{
    auto sdk = std::make_shared<ferun::distribution::steam::ScriptedSDK>();
    ferun::distribution::Distribution distribution(nullptr);
    Steam& steam = distribution.getSteam();
    steam.setSDK(sdk);
    steam.initialize();
    distribution.update();
    steam.getMatchmaking()->createLobby(ferun::distribution::LobbyVisibility::Public, 8);
    distribution.update();
    steam.getMatchmaking()->setLobbyData({{"name", "bench"}, {"port", "6120"}, {"visibility", "2"}});
    distribution.update();
    if (!steam.isInitialized() || steam.getMatchmaking()->getLobbyID() == 0 || sdk->getPendingCount() != 0) {
        state.SkipWithError("the platform did not settle");
    }
    for (auto _ : state) {
        distribution.update();
        benchmark::ClobberMemory();
    }
    // The share of a microsecond, the budget of the idle step.
    state.counters["ofMicrosecond"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    distribution.quit();
}
BENCHMARK(storeFrameIdle);

} // namespace
