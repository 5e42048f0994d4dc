// The usage-statistics reporter's cost on the main thread per record, the snapshot it hands to
// its worker, beside a bare copy of the same values: the network record reads the client's
// connections under its lock, the start-up record copies the settings, the game record copies
// the world parameters and eight players with their statistics (those of a new game, and those
// of eight computer players' game on the middle map played to turn 100, whose tables hold what
// a late game has built, trained, lost and gained). The target is under 0.1 ms a record.
#include "Brennix/Network/StatsReporter.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/Network.h"

#include "Brennix/World/Support/GeneratedWorld.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Support/WorldData.h"
#include "Support/LoopbackLayer.h"
#include "Support/ScriptedGateway.h"
#include "Support/TestCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Eight computer players, every playable faction in turn, on the middle map, played to turn 100
// or a winner: made once, on the first benchmark that asks for it. A game that stalls leaves
// its reason and no figure.
struct LateGame {
    static constexpr std::uint32_t lastTurn = 100;

    LateGame() : application(ferun::bench::withLocale()), world(application)
    {
        world.addDataDirectory(ferun::bench::dataDirectory / "World");
        world.computeDataChecksum(1);
        std::vector<std::string> playable;
        for (const brennix::world::Faction* faction : world.getFactionManager().getAll()) {
            if (faction != nullptr && faction->isPlayable() && !faction->isAuxiliary() &&
                std::find(playable.begin(), playable.end(), faction->getName()) == playable.end()) {
                playable.push_back(faction->getName());
            }
        }
        std::vector<std::string> factions;
        for (std::size_t seat = 0; seat < 8 && !playable.empty(); ++seat) {
            factions.push_back(playable[seat % playable.size()]);
        }
        brennix::test::WholeGame game(world, brennix::test::WholeGame::Setup{factions, 1, 2, 1});
        while (game.getTurn() <= lastTurn && !game.isWon()) {
            const brennix::test::WholeGame::TurnOutcome outcome = game.playTurn();
            if (!outcome.ended) {
                failure = "turn " + std::to_string(game.getTurn()) + " stalled: " + outcome.failure;
                break;
            }
        }
        reporter = std::make_unique<StatsReporter>(bench().network, &world, StatsReporter::Settings{});
    }

    // The entries of every player's statistics tables.
    double countEntries() const
    {
        std::size_t entries = 0;
        for (const brennix::world::Player* player : world.getPlayerManager().getAll()) {
            if (player != nullptr) {
                const brennix::world::Statistics& statistics = player->getStatistics();
                entries += statistics.getBuildingsAdded().size() + statistics.getUnitsAdded().size() +
                           statistics.getUnitsKilled().size() + statistics.getUnitsLost().size() +
                           statistics.getDamageDealt().size() + statistics.getDamageTaken().size() +
                           statistics.getResourcesGained().size();
            }
        }
        return static_cast<double>(entries);
    }

    brennix::world::HeadlessApplication application;
    brennix::world::World world;
    std::string failure;
    std::unique_ptr<StatsReporter> reporter;
};

LateGame& lateGame()
{
    static LateGame instance;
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

void BM_StatsReporterLateGameSnapshot(benchmark::State& state)
{
    LateGame& late = lateGame();
    if (!late.failure.empty()) {
        state.SkipWithError(late.failure.c_str());
        return;
    }
    for (auto _ : state) {
        StatsReporter::Snapshot snapshot = late.reporter->takeGameSnapshot("GameEnded", true);
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["entries"] = late.countEntries();
}
BENCHMARK(BM_StatsReporterLateGameSnapshot)->Unit(benchmark::kMicrosecond);

// The game record's floor: each player's texts and statistics tables and the content switches
// copied into plain containers.
void copyGameBare(benchmark::State& state, const brennix::world::World& world)
{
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

void BM_StatsReporterBareGameCopy(benchmark::State& state) { copyGameBare(state, bench().game.get()); }
BENCHMARK(BM_StatsReporterBareGameCopy);

void BM_StatsReporterBareLateGameCopy(benchmark::State& state)
{
    LateGame& late = lateGame();
    if (!late.failure.empty()) {
        state.SkipWithError(late.failure.c_str());
        return;
    }
    copyGameBare(state, late.world);
}
BENCHMARK(BM_StatsReporterBareLateGameCopy)->Unit(benchmark::kMicrosecond);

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
