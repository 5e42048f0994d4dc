// The usage-statistics reporter's cost on the main thread per record, the snapshot it hands to
// its worker, beside a bare copy of the same values: the network record reads the client's
// connections under its lock, the start-up record copies the settings. The target is under
// 0.1 ms a record.
#include "Brennix/Network/StatsReporter.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/Network.h"

#include "Support/LoopbackLayer.h"
#include "Support/ScriptedGateway.h"
#include "Support/TestCore.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

using brennix::network::StatsReporter;

// A game's worth of settings: about a hundred and twenty keys of the application's sections.
struct ReporterBench {
    ReporterBench()
        : network(core.get(), std::make_unique<ferun::test::RecordingFactory>(),
                  std::make_unique<ferun::test::ScriptedGateway>(ferun::test::ScriptedGateway::Script{},
                                                                 std::make_shared<ferun::test::ScriptedGateway::Record>()),
                  ferun::test::LoopbackLayer::quietSettings()),
          reporter(network, StatsReporter::Settings{})
    {
        ferun::core::Configuration& configuration = core.get().getConfiguration();
        for (const char* section : {"Audio", "Video", "General", "Input", "Network", "GUI"}) {
            for (int index = 0; index < 20; ++index) {
                configuration.set(std::string(section) + "/Setting" + std::to_string(index),
                                  "value " + std::to_string(index * 37));
            }
        }
        values = configuration.getSortedCopy();
    }

    ferun::test::TestCore core;
    ferun::network::Network network;
    StatsReporter reporter;
    std::map<std::string, std::string> values;
};

ReporterBench& bench()
{
    static ReporterBench instance;
    return instance;
}

void BM_StatsReporterNetworkSnapshot(benchmark::State& state)
{
    ReporterBench& fixture = bench();
    for (auto _ : state) {
        StatsReporter::Snapshot snapshot = fixture.reporter.takeNetworkSnapshot("Connected");
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_StatsReporterNetworkSnapshot);

void BM_StatsReporterSettingsSnapshot(benchmark::State& state)
{
    ReporterBench& fixture = bench();
    for (auto _ : state) {
        StatsReporter::Snapshot snapshot = fixture.reporter.takeSettingsSnapshot();
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_StatsReporterSettingsSnapshot);

// The floor: the same texts copied with nothing around them.
void BM_StatsReporterBareCopy(benchmark::State& state)
{
    ReporterBench& fixture = bench();
    const std::string version = ferun::core::Version::getRunning().getString();
    for (auto _ : state) {
        std::map<std::string, std::string> copy = fixture.values;
        std::string versionCopy = version;
        benchmark::DoNotOptimize(copy);
        benchmark::DoNotOptimize(versionCopy);
    }
}
BENCHMARK(BM_StatsReporterBareCopy);

} // namespace
