#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Type/TraitTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Core.h"

#include "Support/Timing.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using ferun::bench::dataDirectory;

// About 3,000 definitions written by the script beside the world tests, as a large mod.
class SyntheticMod {
public:
    explicit SyntheticMod(int count)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brennix-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        directory = pattern;
        const std::string command =
            std::string("sh '") + BRENNIX_SYNTHETIC_TYPES_SCRIPT + "' '" + directory.string() + "' " + std::to_string(count);
        if (std::system(command.c_str()) != 0) {
            std::abort();
        }
    }
    ~SyntheticMod() { std::filesystem::remove_all(directory); }

    std::filesystem::path directory;
};

using ferun::bench::processorSeconds;
using ferun::bench::Timing;

// The world stage as the loading thread runs it: registration on the main thread (not timed),
// then the data load on the given number of threads.
void timeWorldStage(const std::filesystem::path* mod, unsigned threads, Timing& timing, std::size_t& traits)
{
    std::vector<std::filesystem::path> directories{dataDirectory};
    if (mod != nullptr) {
        directories.insert(directories.begin(), *mod);
    }
    brennix::world::HeadlessApplication application(directories);
    brennix::world::World world(application);
    if (mod != nullptr) {
        world.addDataDirectory(*mod / "World");
    }
    world.addDataDirectory(dataDirectory / "World");
    const auto start = Clock::now();
    const double processorStart = processorSeconds();
    world.computeDataChecksum(threads);
    timing.processor += processorSeconds() - processorStart;
    timing.wall += std::chrono::duration<double>(Clock::now() - start).count();
    traits = world.getTraitTypeManager().getAll().size();
}

void runWorldStage(benchmark::State& state, const std::filesystem::path* mod)
{
    ferun::core::Core::setUTF8Locale();
    const unsigned all = std::max(1u, ferun::core::CPU::getHardwareConcurrency());
    Timing one;
    Timing two;
    Timing every;
    std::size_t traits = 0;
    for (auto _ : state) {
        timeWorldStage(mod, 1, one, traits);
        timeWorldStage(mod, 2, two, traits);
        timeWorldStage(mod, all, every, traits);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["types"] = static_cast<double>(traits);
    state.counters["threads"] = all;
    state.counters["one_thread_ms"] = 1000 * one.wall / iterations;
    state.counters["two_threads_ms"] = 1000 * two.wall / iterations;
    state.counters["all_threads_ms"] = 1000 * every.wall / iterations;
    state.counters["speedup_two"] = one.wall / two.wall;
    state.counters["speedup_all"] = one.wall / every.wall;
    state.counters["target_two"] = 0.6 * 2;
    state.counters["target_all"] = 0.6 * all;
    state.counters["processor_ratio_all"] = every.processor / one.processor;
}

void WorldStageAuthoredData(benchmark::State& state) { runWorldStage(state, nullptr); }
BENCHMARK(WorldStageAuthoredData)->Unit(benchmark::kMillisecond)->Iterations(20);

void WorldStage3000SyntheticTypes(benchmark::State& state)
{
    static SyntheticMod mod(3000);
    runWorldStage(state, &mod.directory);
}
BENCHMARK(WorldStage3000SyntheticTypes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
