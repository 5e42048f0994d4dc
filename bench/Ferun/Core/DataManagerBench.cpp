#include "Ferun/Core/CPU.h"
#include "Ferun/Core/DataManager.h"
#include "Support/Threads.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int nameCount = 4096;
// How long every thread count looks up in each round.
constexpr std::chrono::milliseconds window{25};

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

// Each thread asks for its own walk through every step-th name, as loaders and screens ask for
// textures, strings and types by name: with a step of 7, 586 names whose table lines mostly come
// from the second-level cache; with a step of 512, the 8 names a screen may ask for every frame.
ferun::bench::WindowRate lookupRate(const ferun::core::DataManager<std::string>& manager, unsigned threads, int step)
{
    return ferun::bench::windowRate(threads, window, 4096, [&manager, step](unsigned thread) {
        std::vector<std::string> names;
        for (int index = 0; index < nameCount; index += step) {
            names.push_back(nameOf((index + int(thread) * 13) % nameCount));
        }
        // The walk goes on from batch to batch; within one, its place is a local, which the
        // compiler keeps in a register although every result is marked as used.
        return [&manager, names = std::move(names), place = std::size_t(0)](int calls) mutable {
            std::size_t next = place;
            for (int call = 0; call < calls; ++call) {
                benchmark::DoNotOptimize(manager.get(names[next]));
                next = next + 1 == names.size() ? 0 : next + 1;
            }
            place = next;
        };
    });
}

// Branches that follow a pattern of 4,096 random outcomes, the same in every call, of each
// thread's own: a processor learns the pattern and then hardly mispredicts. On a processor whose
// core is busy with work outside this process (another machine's, on a virtual one) the loop takes
// about twice its time, and lookups about one and a half times theirs, while the arithmetic runs
// there at full speed. So beside machine_scaling it shows whether all processors run such code at
// full speed at the moment.
ferun::bench::WindowRate patternRate(unsigned threads)
{
    return ferun::bench::windowRate(threads, window, 65536, [](unsigned thread) {
        std::vector<unsigned char> outcomes(4096);
        std::uint64_t state = 0x9e3779b97f4a7c15u;
        for (unsigned char& outcome : outcomes) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            outcome = static_cast<unsigned char>(state >> 63);
        }
        return [outcomes = std::move(outcomes), thread](int calls) {
            std::uint64_t sum = thread;
            for (int call = 0; call < calls; ++call) {
                if (outcomes[static_cast<std::size_t>(call) & (outcomes.size() - 1)] != 0) {
                    sum += static_cast<std::uint64_t>(call);
                    benchmark::DoNotOptimize(sum);
                } else {
                    sum ^= static_cast<std::uint64_t>(call);
                    benchmark::DoNotOptimize(sum);
                }
            }
            benchmark::DoNotOptimize(sum);
        };
    });
}

// get from 1 to 8 threads, on a manager before publish (every lookup under the manager's one
// mutex) and after it, with a walk through many names or through a few. Each rate is the best of
// the rounds, all measured the same way (see windowRate): scaling is the rate of all threads over
// the rate of one (8 at best on 8 idle cores); scaling_slowest_thread is the same had every
// thread looked up as slowly as the slowest did, which a fixed share of lookups per thread would
// have reported. Beside them, measured in the same rounds, machine_scaling for arithmetic that
// shares nothing and pattern_scaling (and its slowest thread) for branches that follow a learned
// pattern.
void dataManagerGet(benchmark::State& state)
{
    const bool published = state.range(0) != 0;
    const int step = static_cast<int>(state.range(1));
    const auto manager = makeManager(published);
    const unsigned hardware = std::max(1u, static_cast<unsigned>(ferun::core::CPU::getHardwareConcurrency()));
    const std::vector<unsigned> counts = {1, 2, 4, hardware};
    const auto best = [](ferun::bench::WindowRate& kept, const ferun::bench::WindowRate& rate) {
        kept.total = std::max(kept.total, rate.total);
        kept.slowest = std::max(kept.slowest, rate.slowest);
    };
    std::vector<ferun::bench::WindowRate> lookups(counts.size());
    ferun::bench::WindowRate arithmeticOne;
    ferun::bench::WindowRate arithmeticAll;
    ferun::bench::WindowRate patternOne;
    ferun::bench::WindowRate patternAll;
    for (auto _ : state) {
        for (std::size_t index = 0; index < counts.size(); ++index) {
            best(lookups[index], lookupRate(*manager, counts[index], step));
        }
        best(arithmeticOne, ferun::bench::windowRate(1, window, 65536, ferun::bench::arithmeticWork()));
        best(arithmeticAll, ferun::bench::windowRate(hardware, window, 65536, ferun::bench::arithmeticWork()));
        best(patternOne, patternRate(1));
        best(patternAll, patternRate(hardware));
    }
    state.counters["ns_one_thread"] = 1e9 / lookups[0].total;
    for (std::size_t index = 0; index < counts.size(); ++index) {
        state.counters["Mps_" + std::to_string(counts[index]) + "_threads"] = lookups[index].total / 1e6;
    }
    state.counters["scaling"] = lookups.back().total / lookups[0].total;
    state.counters["scaling_slowest_thread"] = lookups.back().slowest / lookups[0].total;
    state.counters["machine_scaling"] = arithmeticAll.total / arithmeticOne.total;
    state.counters["pattern_scaling"] = patternAll.total / patternOne.total;
    state.counters["pattern_scaling_slowest_thread"] = patternAll.slowest / patternOne.total;
    state.counters["threads"] = hardware;
    state.SetLabel(std::string(published ? "published" : "under the mutex") + (step > 7 ? ", few names" : ""));
}
BENCHMARK(dataManagerGet)->Args({0, 7})->Args({1, 7})->Args({1, 512})->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
