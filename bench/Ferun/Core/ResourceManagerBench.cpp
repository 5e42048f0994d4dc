#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/GenericResourceFactory.h"
#include "Ferun/Core/ThreadPool.h"
#include "Ferun/Core/XMLLoader.h"
#include "Ferun/Core/XMLResourceManager.h"
#include "Support/Allocations.h"
#include "Support/Threads.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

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

// The files and the loading thread all variants share.
Definitions& sharedDefinitions()
{
    static Definitions definitions;
    return definitions;
}

ferun::core::ThreadPool& sharedLoadingThread()
{
    static ferun::core::ThreadPool loadingThread(1);
    return loadingThread;
}

using ferun::bench::processorSeconds;

// Pages the process has faulted in so far without reading a disk: on this kind of machine each
// new page costs tens of microseconds, and a load in fresh memory pays one for every page its
// kept objects and the allocator's bookkeeping touch first.
long minorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Times the process's threads have gone to sleep so far, each waiting for something: a load on
// the pool sleeps once in the caller and once in each worker when its share is done, and every
// further sleep is a wait on a lock, most often on the memory map while another thread changes
// it (a page fault must wait for that). On a busy machine each one costs a late wake-up.
long sleepsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

// Pages per second that the system gives the calling threads: each thread writes one byte into
// each page of a mapping of its own that nothing touched before, so that every write faults a new
// page in, and all threads start at once. What a page costs is the machine's: a fraction of a
// microsecond on bare metal, but 15 to 50 on the virtual machines these figures are taken on,
// varying from run to run, and there threads that fault at once wait for each other. A load in
// fresh memory pays it for every page its kept objects take, so its figures are read beside
// this one, measured in the same run.
double freshPageRate(unsigned threads)
{
    constexpr int pagesPerThread = 512;
    const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t size = pagesPerThread * pageSize;
    std::vector<void*> mappings(threads, nullptr);
    const double rate = ferun::bench::rateOf(threads, pagesPerThread, [&](unsigned thread) {
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            std::abort();
        }
        // Pages of the size the allocator's memory comes in: a huge page would bring 512 in at once.
        (void)::madvise(memory, size, MADV_NOHUGEPAGE);
        mappings[thread] = memory;
        auto* bytes = static_cast<volatile char*>(memory);
        return [bytes, pageSize](int pages) {
            for (int page = 0; page < pages; ++page) {
                bytes[static_cast<std::size_t>(page) * pageSize] = 1;
            }
        };
    });
    for (void* memory : mappings) {
        ::munmap(memory, size);
    }
    return rate;
}

// The fastest of the runs of one kind: on a shared machine the least disturbed.
struct FastestLoad {
    double wall = 1e9;
    double processor = 1e9;
    double addDirectory = 1e9;
    double pageFaults = 1e9;
    // Summed over the rounds, unlike the fastest figures above: the sleeps of the fastest load
    // would hide those that made the others slow.
    double sleeps = 0;
    int loads = 0;
};

// A definition as the game's types are read: its load hands the elements of its files to the
// object through the XML loader, which keeps the trees only while it does; the object keeps the
// texts it reads.
class BenchDefinition : public ferun::core::XMLResource {
public:
    using XMLResource::XMLResource;

    void load() override
    {
        texts.clear();
        ferun::core::XMLLoader("unit").load(*this);
        Resource::load();
    }

    void deserializeNode(const Node& node) override { texts.push_back(getNodeText(node)); }

    std::vector<std::string> texts;
};

class BenchDefinitionManager : public ferun::core::XMLResourceManager<BenchDefinition> {
public:
    BenchDefinitionManager()
        : XMLResourceManager<BenchDefinition>(std::make_unique<ferun::core::GenericResourceFactory<BenchDefinition>>())
    {
    }
};

template <class Manager>
std::unique_ptr<Manager> timeLoad(const std::filesystem::path& directory, unsigned threads, FastestLoad& timing)
{
    auto loaded = std::make_unique<Manager>();
    Manager& manager = *loaded;
    const auto added = Clock::now();
    manager.addDirectory(directory);
    timing.addDirectory = std::min(timing.addDirectory, std::chrono::duration<double>(Clock::now() - added).count());
    const auto start = Clock::now();
    const double processorStart = processorSeconds();
    const long faultsStart = minorPageFaults();
    const long sleepsStart = sleepsSoFar();
    const unsigned count = manager.loadUnloaded(threads);
    timing.processor = std::min(timing.processor, processorSeconds() - processorStart);
    timing.pageFaults = std::min(timing.pageFaults, static_cast<double>(minorPageFaults() - faultsStart));
    timing.sleeps += static_cast<double>(sleepsSoFar() - sleepsStart);
    ++timing.loads;
    timing.wall = std::min(timing.wall, std::chrono::duration<double>(Clock::now() - start).count());
    if (count != 2000) {
        std::abort();
    }
    return loaded;
}

// The allocations per file of finding and naming the files and of loading them on one thread.
// Much of a load's time is the allocator's, and on the pool's workers the more so, so the count
// is printed beside the times. Counted once, after the timed loads, so that the fresh-memory
// loads still build in memory new from the system.
struct AllocationsPerFile {
    double addDirectory = 0;
    double load = 0;
    // The most bytes the load held at once, per file, by the allocator's usable sizes: what the
    // loaded resources keep, plus what the load needs for a while.
    double loadPeakBytes = 0;
};

template <class Manager>
AllocationsPerFile countAllocations(const std::filesystem::path& directory)
{
    AllocationsPerFile perFile;
    Manager manager;
    ferun::bench::allocations::start();
    manager.addDirectory(directory);
    ferun::bench::allocations::stop();
    perFile.addDirectory = static_cast<double>(ferun::bench::allocations::getCount()) / 2000;
    ferun::bench::allocations::start();
    manager.loadUnloaded(1);
    ferun::bench::allocations::stop();
    perFile.load = static_cast<double>(ferun::bench::allocations::getCount()) / 2000;
    perFile.loadPeakBytes = static_cast<double>(ferun::bench::allocations::getPeakBytes()) / 2000;
    return perFile;
}

// loadUnloaded on one thread beside the same on every hardware thread, with the speed-up, the
// speed-up asked of the pool (0.6 per thread) and machine_scaling, how far arithmetic that
// shares nothing scales on the same threads in the same run: on a busy machine the wall-clock
// speed-up says more about the other processes than about the loader. The processor time of
// the two runs shows what spreading the work costs on its own. Each figure is the fastest of
// the rounds.
//
// Both loads are called from one long-lived loading thread, as the game's loading stages are.
// The allocator keeps what a thread frees for that thread (or hands it back to the system), so
// how the managers' memory is reused decides much of the figure on machines with slow page
// faults; the two variants treat both loads alike:
// - fresh (argument 0): every manager lives until all rounds are done, so each load builds its
//   trees in memory new from the system, as the game's start-up does;
// - reused (argument 1): the loading thread destroys each manager at once, so later rounds
//   build in memory freed before, as a reload does.
template <class Manager>
void loadUnloaded2000(benchmark::State& state)
{
    const bool reuse = state.range(0) != 0;
    ferun::core::Core::setUTF8Locale();
    Definitions& definitions = sharedDefinitions();
    ferun::core::ThreadPool& loadingThread = sharedLoadingThread();
    const unsigned threads = std::max(1u, static_cast<unsigned>(ferun::core::CPU::getHardwareConcurrency()));
    FastestLoad single;
    FastestLoad parallel;
    double arithmeticOne = 0;
    double arithmeticAll = 0;
    double freshPagesOne = 0;
    double freshPagesAll = 0;
    std::vector<std::unique_ptr<Manager>> managers;
    for (auto _ : state) {
        for (const unsigned count : {1u, threads}) {
            loadingThread
                .enqueueWithFuture([&] {
                    auto manager = timeLoad<Manager>(definitions.directory, count, count == 1 ? single : parallel);
                    if (!reuse) {
                        managers.push_back(std::move(manager));
                    }
                })
                .get();
        }
        arithmeticOne = std::max(arithmeticOne, ferun::bench::arithmeticRate(1));
        arithmeticAll = std::max(arithmeticAll, ferun::bench::arithmeticRate(threads));
        freshPagesOne = std::max(freshPagesOne, freshPageRate(1));
        freshPagesAll = std::max(freshPagesAll, freshPageRate(threads));
    }
    const AllocationsPerFile allocations =
        loadingThread.enqueueWithFuture([&] { return countAllocations<Manager>(definitions.directory); }).get();
    state.counters["threads"] = threads;
    state.counters["one_thread_ms"] = 1000 * single.wall;
    state.counters["all_threads_ms"] = 1000 * parallel.wall;
    state.counters["speedup"] = single.wall / parallel.wall;
    state.counters["target"] = 0.6 * threads;
    state.counters["machine_scaling"] = arithmeticAll / arithmeticOne;
    state.counters["processor_ratio"] = parallel.processor / single.processor;
    // Finding and naming the files, before any is loaded.
    state.counters["add_directory_ms"] = 1000 * std::min(single.addDirectory, parallel.addDirectory);
    state.counters["allocations_per_file_add"] = allocations.addDirectory;
    state.counters["allocations_per_file_load"] = allocations.load;
    state.counters["peak_bytes_per_file_load"] = allocations.loadPeakBytes;
    // The fewest pages faulted in by one load of each kind.
    state.counters["page_faults_one_thread"] = single.pageFaults;
    state.counters["page_faults_all_threads"] = parallel.pageFaults;
    // The sleeps of a load of each kind (sleepsSoFar), on average over the rounds.
    state.counters["sleeps_one_thread"] = single.sleeps / single.loads;
    state.counters["sleeps_all_threads"] = parallel.sleeps / parallel.loads;
    // Microseconds a fresh page takes on one thread, and on the slowest thread while every
    // thread faults pages in at once; and the milliseconds the faults of the fastest loads
    // would take at those costs (the load on all threads spreads its faults over them). In
    // reused memory a load faults next to nothing in.
    const double freshPageMicroseconds = 1e6 / freshPagesOne;
    const double freshPageMicrosecondsAll = 1e6 * threads / freshPagesAll;
    state.counters["fresh_page_us"] = freshPageMicroseconds;
    state.counters["fresh_page_us_all_threads"] = freshPageMicrosecondsAll;
    state.counters["fault_ms_one_thread"] = single.pageFaults * freshPageMicroseconds / 1000;
    state.counters["fault_ms_all_threads"] = parallel.pageFaults / threads * freshPageMicrosecondsAll / 1000;
    state.SetLabel(reuse ? "reused memory" : "fresh memory");
}

// Blueprints keep the trees they read.
void LoadUnloaded2000(benchmark::State& state) { loadUnloaded2000<ferun::core::BlueprintManager>(state); }
BENCHMARK(LoadUnloaded2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same files read as definitions, through the XML loader.
void LoadDefinitions2000(benchmark::State& state) { loadUnloaded2000<BenchDefinitionManager>(state); }
BENCHMARK(LoadDefinitions2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
