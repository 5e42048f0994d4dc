#include "Brennix/World/Application.h"
#include "Brennix/World/TraitTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path dataDirectory = BRENNIX_DATA_DIRECTORY;

// The world's services as the game gives them: the English texts and the world's settings.
class BenchApplication : public brennix::world::Application {
public:
    explicit BenchApplication(const std::filesystem::path* mod)
        : language(std::make_unique<ferun::core::Language>(nullptr, "language")),
          configuration(std::make_unique<ferun::core::Configuration>(nullptr, "configuration"))
    {
        // As the data object reads them: the mod's texts first, then the base data's.
        if (mod != nullptr) {
            language->setFromDirectory(*mod / "Core" / "Languages" / "English");
        }
        language->setFromDirectory(dataDirectory / "Core" / "Languages" / "English");
        ferun::core::Blueprint blueprint("Language", dataDirectory / "Core" / "Blueprints" / "Language.xml");
        blueprint.load();
        language->applyBlueprint(blueprint);
        configuration->set("World/Boneharrower", "1");
        for (const int number : {1, 4, 6, 8, 10, 12, 14}) {
            configuration->set("World/Supplement" + std::to_string(number), "1");
        }
    }
    ferun::core::Language& getLanguage() const override { return *language; }
    ferun::core::Configuration& getConfiguration() const override { return *configuration; }

private:
    std::unique_ptr<ferun::core::Language> language;
    std::unique_ptr<ferun::core::Configuration> configuration;
};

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
};

// The world stage as the loading thread runs it: registration on the main thread (not timed),
// then the data load on the given number of threads.
void timeWorldStage(const std::filesystem::path* mod, unsigned threads, Timing& timing, std::size_t& traits)
{
    BenchApplication application(mod);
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
