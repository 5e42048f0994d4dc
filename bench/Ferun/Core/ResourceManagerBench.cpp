#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

// 2,000 small definitions in 20 folders, as a mod-heavy install gives the loading thread.
class Definitions {
public:
    Definitions()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ferun-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        directory = pattern;
        for (int i = 0; i < 2000; ++i) {
            const std::filesystem::path file =
                directory / ("Folder" + std::to_string(i % 20)) / ("Definition" + std::to_string(i) + ".xml");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<unit name=\"Unit" << i
                                << "\" cost=\"120\" speed=\"2.5\">\n\t<weapon type=\"Bow\" range=\"3\"/>\n"
                                << "\t<description>A unit of the benchmark, number " << i << ".</description>\n"
                                << "\t<upkeep food=\"1\" gold=\"2\"/>\n</unit>\n";
        }
    }
    ~Definitions() { std::filesystem::remove_all(directory); }

    std::filesystem::path directory;
};

// Processor time of every thread of the process so far, in seconds.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing {
    double wall = 0;
    double processor = 0;
    double addDirectory = 0;
};

void timeLoad(const std::filesystem::path& directory, unsigned threads, Timing& timing)
{
    ferun::core::BlueprintManager manager;
    const auto added = Clock::now();
    manager.addDirectory(directory);
    timing.addDirectory += std::chrono::duration<double>(Clock::now() - added).count();
    const auto start = Clock::now();
    const double processorStart = processorSeconds();
    const unsigned loaded = manager.loadUnloaded(threads);
    timing.processor += processorSeconds() - processorStart;
    timing.wall += std::chrono::duration<double>(Clock::now() - start).count();
    if (loaded != 2000) {
        std::abort();
    }
}

// loadUnloaded on one thread beside the same on every hardware thread, with the speed-up and
// the speed-up asked of the pool (0.6 per thread). The processor time of both runs shows what
// the pool costs on its own: on a busy machine the wall-clock speed-up says more about the
// other processes than about the loader.
void LoadUnloaded2000(benchmark::State& state)
{
    ferun::core::Core::setUTF8Locale();
    static Definitions definitions;
    const unsigned threads = std::max(1u, static_cast<unsigned>(ferun::core::CPU::getHardwareConcurrency()));
    Timing single;
    Timing parallel;
    for (auto _ : state) {
        timeLoad(definitions.directory, 1, single);
        timeLoad(definitions.directory, threads, parallel);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["threads"] = threads;
    state.counters["one_thread_ms"] = 1000 * single.wall / iterations;
    state.counters["all_threads_ms"] = 1000 * parallel.wall / iterations;
    state.counters["speedup"] = single.wall / parallel.wall;
    state.counters["target"] = 0.6 * threads;
    state.counters["processor_ratio"] = parallel.processor / single.processor;
    // Finding and naming the files, before any is loaded.
    state.counters["add_directory_ms"] = 1000 * (single.addDirectory + parallel.addDirectory) / (2 * iterations);
}
BENCHMARK(LoadUnloaded2000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
