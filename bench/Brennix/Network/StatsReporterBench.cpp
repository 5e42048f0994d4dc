// The usage-statistics reporter's cost on the main thread per record, the snapshot it hands to
// its worker, beside a bare copy of the same values: the network record reads the client's
// connections under its lock, the start-up record copies the settings, the game record copies
// the world parameters and eight players with their statistics. The target is under 0.1 ms a
// record.
#include "Brennix/Network/StatsReporter.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Type/Faction.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/Network.h"

#include "Brennix/World/Support/GeneratedWorld.h"
#include "Support/LoopbackLayer.h"
#include "Support/ScriptedGateway.h"
#include "Support/TestCore.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using brennix::network::StatsReporter;

// A game's worth of settings: about a hundred and twenty keys of the application's sections.
struct ReporterBench {
    ReporterBench()
        : network(core.get(), std::make_unique<ferun::test::RecordingFactory>(),
                  std::make_unique<ferun::test::ScriptedGateway>(ferun::test::ScriptedGateway::Script{},
                                                                 std::make_shared<ferun::test::ScriptedGateway::Record>()),
                  ferun::test::LoopbackLayer::quietSettings()),
          reporter(network, nullptr, StatsReporter::Settings{}),
          game(3, 8),
          gameReporter(network, &game.get(), StatsReporter::Settings{})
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
    // A small map of eight players, as generated.
    brennix::test::GeneratedWorld game;
    StatsReporter gameReporter;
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

void BM_StatsReporterGameSnapshot(benchmark::State& state)
{
    ReporterBench& fixture = bench();
    for (auto _ : state) {
        StatsReporter::Snapshot snapshot = fixture.gameReporter.takeGameSnapshot("GameEnded", true);
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_StatsReporterGameSnapshot);

// The game record's floor: each player's texts and statistics tables and the content switches
// copied into plain containers.
void BM_StatsReporterBareGameCopy(benchmark::State& state)
{
    ReporterBench& fixture = bench();
    brennix::world::World& world = fixture.game.get();
    for (auto _ : state) {
        std::vector<std::string> texts;
        std::vector<std::map<std::string, std::uint32_t>> counts;
        std::vector<std::map<std::string, double>> sums;
        std::map<std::string, bool> switches = world.getWorldParameters().getContentSwitches();
        for (const brennix::world::Player* player : world.getPlayerManager().getAll()) {
            if (player == nullptr) {
                continue;
            }
            const brennix::world::Statistics& statistics = player->getStatistics();
            texts.push_back(player->getColorName());
            texts.push_back(player->getFaction().ferun::core::XMLResource::getName());
            counts.push_back(statistics.getBuildingsAdded());
            counts.push_back(statistics.getUnitsAdded());
            counts.push_back(statistics.getUnitsKilled());
            counts.push_back(statistics.getUnitsLost());
            sums.push_back(statistics.getDamageDealt());
            sums.push_back(statistics.getDamageTaken());
            sums.push_back(statistics.getResourcesGained());
        }
        benchmark::DoNotOptimize(texts);
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(sums);
        benchmark::DoNotOptimize(switches);
    }
}
BENCHMARK(BM_StatsReporterBareGameCopy);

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
