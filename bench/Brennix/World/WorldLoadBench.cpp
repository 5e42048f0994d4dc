#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/ThreadPool.h"

#include "Support/Timing.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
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

// Work that needs no lock and no memory to speak of, in as many equal pieces as the data load
// has files per worker, on the shared pool: what the machine lets the process gain from that many
// threads at the moment. On a machine the other processes keep busy, the scheduler shares the
// processors between them, and no load can run faster on more threads than this does.
void timeReference(unsigned threads, Timing& timing)
{
    constexpr std::size_t pieces = 96;
    std::vector<std::uint64_t> sums(pieces);
    const auto piece = [&sums](std::size_t index) {
        std::uint64_t value = index;
        for (int step = 0; step < 1500000; ++step) {
            value += 0x9E3779B97F4A7C15ull;
            value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
            value ^= value >> 31;
        }
        sums[index] = value;
    };
    const auto start = Clock::now();
    const double processorStart = processorSeconds();
    if (threads < 2) {
        for (std::size_t index = 0; index < pieces; ++index) {
            piece(index);
        }
    } else {
        ferun::core::ThreadPool::getShared().forEach(pieces, threads, piece);
    }
    timing.processor += processorSeconds() - processorStart;
    timing.wall += std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(sums.data());
}

// One thread, four and eight in turn within every iteration, so that a change of load on a
// shared machine reaches them alike; the speed-ups should reach 0.6 times the threads, and the
// processor time of the parallel loads stay within 1.3 times that of one thread.
void runWorldStage(benchmark::State& state, const std::filesystem::path* mod)
{
    ferun::core::Core::setUTF8Locale();
    const unsigned counts[] = {1, 4, 8};
    Timing timings[3];
    Timing references[3];
    std::size_t traits = 0;
    for (auto _ : state) {
        for (std::size_t index = 0; index < 3; ++index) {
            timeWorldStage(mod, counts[index], timings[index], traits);
            timeReference(counts[index], references[index]);
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    const Timing& one = timings[0];
    state.counters["types"] = static_cast<double>(traits);
    state.counters["one_thread_ms"] = 1000 * one.wall / iterations;
    for (std::size_t index = 1; index < 3; ++index) {
        const std::string threads = std::to_string(counts[index]);
        state.counters["threads" + threads + "_ms"] = 1000 * timings[index].wall / iterations;
        state.counters["speedup" + threads] = one.wall / timings[index].wall;
        state.counters["speedup" + threads + "_target"] = 0.6 * counts[index];
        state.counters["processor_ratio" + threads] = timings[index].processor / one.processor;
        // The reference's speed-up in the same turns: the most the machine allowed.
        state.counters["reference_speedup" + threads] = references[0].wall / references[index].wall;
    }
    state.counters["processor_ratio_target"] = 1.3;
    double load = 0;
    if (getloadavg(&load, 1) == 1) {
        state.counters["load"] = load;
    }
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
