#include "Ferun/Core/CPU.h"
#include "Ferun/Core/DataManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

// Calls per second of all threads together, each thread running work(thread, calls) on its own
// once every thread is ready; the slowest thread bounds the wall time of the batch.
template <typename Work>
double rateOf(unsigned threads, int callsPerThread, Work work)
{
    std::atomic<unsigned> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    std::vector<Clock::duration> times(threads);
    for (unsigned thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&, thread] {
            auto prepared = work(thread);
            ++ready;
            while (!go.load()) {
            }
            const auto start = Clock::now();
            prepared(callsPerThread);
            times[thread] = Clock::now() - start;
        });
    }
    while (ready.load() != threads) {
    }
    go = true;
    for (std::thread& worker : workers) {
        worker.join();
    }
    const double seconds = std::chrono::duration<double>(*std::max_element(times.begin(), times.end())).count();
    return double(threads) * callsPerThread / seconds;
}

// Each thread asks for its own walk through the names, as loaders and screens ask for
// textures, strings and types by name.
double lookupRate(const ferun::core::DataManager<std::string>& manager, unsigned threads)
{
    return rateOf(threads, 2000000, [&manager](unsigned thread) {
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

// The same threads doing arithmetic that shares nothing: how far the machine itself scales
// at the moment (other processes take cores too).
double arithmeticRate(unsigned threads)
{
    return rateOf(threads, 20000000, [](unsigned thread) {
        return [thread](int calls) {
            std::uint64_t value = thread;
            for (int call = 0; call < calls; ++call) {
                value = value * 6364136223846793005u + 1442695040888963407u;
            }
            benchmark::DoNotOptimize(value);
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
        arithmeticOne = std::max(arithmeticOne, arithmeticRate(1));
        arithmeticAll = std::max(arithmeticAll, arithmeticRate(hardware));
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
