#include "Ferun/Core/CPU.h"
#include "Ferun/Core/DataManager.h"
#include "Support/Threads.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int nameCount = 4096;

std::string nameOf(int index) { return "Textures/Units/Unit" + std::to_string(index); }

std::unique_ptr<ferun::core::DataManager<std::string>> makeManager(bool published)
{
    auto manager = std::make_unique<ferun::core::DataManager<std::string>>();
    for (int index = 0; index < nameCount; ++index) {
        manager->insert(nameOf(index), std::make_unique<std::string>("value " + std::to_string(index)));
    }
    if (published) {
        manager->publish();
    }
    return manager;
}

// Each thread asks for its own walk through the names, as loaders and screens ask for
// textures, strings and types by name.
double lookupRate(const ferun::core::DataManager<std::string>& manager, unsigned threads)
{
    return ferun::bench::rateOf(threads, 2000000, [&manager](unsigned thread) {
        std::vector<std::string> names;
        for (int index = 0; index < nameCount; index += 7) {
            names.push_back(nameOf((index + int(thread) * 13) % nameCount));
        }
        return [&manager, names = std::move(names)](int calls) {
            std::size_t next = 0;
            for (int call = 0; call < calls; ++call) {
                benchmark::DoNotOptimize(manager.get(names[next]));
                next = next + 1 == names.size() ? 0 : next + 1;
            }
        };
    });
}

// get from 1 to 8 threads, on a manager before publish (every lookup under the manager's one
// mutex) and after it. Each rate is the best of the rounds; scaling is the rate of all threads
// over the rate of one (8 at best on 8 idle cores), beside machine_scaling, the same for
// arithmetic that shares nothing, measured in the same rounds.
void dataManagerGet(benchmark::State& state)
{
    const bool published = state.range(0) != 0;
    const auto manager = makeManager(published);
    const unsigned hardware = std::max(1u, static_cast<unsigned>(ferun::core::CPU::getHardwareConcurrency()));
    const std::vector<unsigned> counts = {1, 2, 4, hardware};
    std::vector<double> best(counts.size(), 0);
    double arithmeticOne = 0;
    double arithmeticAll = 0;
    for (auto _ : state) {
        for (std::size_t index = 0; index < counts.size(); ++index) {
            best[index] = std::max(best[index], lookupRate(*manager, counts[index]));
        }
        arithmeticOne = std::max(arithmeticOne, ferun::bench::arithmeticRate(1));
        arithmeticAll = std::max(arithmeticAll, ferun::bench::arithmeticRate(hardware));
    }
    state.counters["ns_one_thread"] = 1e9 / best[0];
    for (std::size_t index = 0; index < counts.size(); ++index) {
        state.counters["Mps_" + std::to_string(counts[index]) + "_threads"] = best[index] / 1e6;
    }
    state.counters["scaling"] = best.back() / best[0];
    state.counters["machine_scaling"] = arithmeticAll / arithmeticOne;
    state.counters["threads"] = hardware;
    state.SetLabel(published ? "published" : "under the mutex");
}
BENCHMARK(dataManagerGet)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
