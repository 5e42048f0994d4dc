#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Random.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

// The world's frame on the main thread in a game of eight computer players on the largest map
// (128 x 96 tiles), topped up to 600 units: every frame of a few turns timed, with its median,
// 99th percentile and worst, beside the frame's 6 ms allowance and the world's own update budget.
// The update pass is time-sliced, so the benchmark also counts how many frames one pass over the
// changed entities spans. While the computer players think on their workers the world stands
// still and its frames are short; those frames are part of a real game and are counted too.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;

constexpr std::size_t updatedUnitCount = 600;
constexpr double frameAllowanceMilliseconds = 6.0;

std::size_t countUnits(const World& world)
{
    const auto& units = world.getUnitManager().getEntities();
    return static_cast<std::size_t>(std::count_if(units.begin(), units.end(), [](const auto& unit) { return unit != nullptr; }));
}

struct LargeGame {
    LargeGame() : application(std::vector<std::filesystem::path>{dataDirectory}), world(application)
    {
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        auto& parameters = world.getWorldParameters();
        parameters.getSizes().setActiveByID(static_cast<std::uint32_t>(parameters.getSizes().getOptions().size() - 1));
        parameters.getModifierOptions("turnTimers").setActiveByID(0);
        parameters.seed = 8;
        std::vector<Player*> players;
        for (int index = 0; index < 8; ++index) {
            Player& player =
                *world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get("Alpha")));
            player.setComputer(true);
            player.setHuman(false);
            players.push_back(&player);
        }
        ferun::core::Random::seed(8);
        world.create();
        // Troopers on free land in tile order, dealt round the players, up to the game's size.
        const UnitType& trooper = world.getUnitTypeManager().get("Alpha/Trooper");
        std::size_t dealt = 0;
        const auto count = static_cast<std::uint32_t>(world.getTileManager().getWidth() * world.getTileManager().getHeight());
        for (std::uint32_t id = 0; id < count && countUnits(world) < updatedUnitCount; id += 7) {
            Tile* tile = world.getTileManager().find(id);
            if (tile != nullptr && tile->getLevel() >= 2 && tile->getUnit() == nullptr) {
                world.getUnitManager().add(std::make_unique<Unit>(trooper, *players[dealt++ % players.size()], *tile, nullptr));
            }
        }
    }

    HeadlessApplication application;
    World world;
};

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

void WorldUpdateFrames(benchmark::State& state)
{
    LargeGame game;
    World& world = game.world;
    const std::uint32_t turns = 3;
    std::vector<double> frames;
    std::size_t passes = 0;
    std::size_t span = 0;
    std::size_t longestSpan = 0;
    std::size_t spannedFrames = 0;
    for (auto _ : state) {
        const std::uint32_t lastTurn = world.getWorldParameters().getTurn() + turns;
        const auto started = std::chrono::steady_clock::now();
        while (world.getWorldParameters().getTurn() < lastTurn &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
            const auto start = std::chrono::steady_clock::now();
            world.update(1.0 / 60.0);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++span;
            if (world.getPendingUpdateCount() == 0) {
                ++passes;
                spannedFrames += span;
                longestSpan = std::max(longestSpan, span);
                span = 0;
            }
            // A frame of a 60 Hz game while the computer players think; the world stands still.
            if (world.getAI().isRunning()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    const double p99 = percentile(frames, 0.99);
    state.counters["tiles"] = world.getTileManager().getWidth() * world.getTileManager().getHeight();
    state.counters["units"] = static_cast<double>(countUnits(world));
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["ms_p50"] = percentile(frames, 0.5);
    state.counters["ms_p99"] = p99;
    state.counters["ms_max"] = percentile(frames, 1.0);
    state.counters["p99_to_allowance"] = p99 / frameAllowanceMilliseconds;
    state.counters["p99_to_update_budget"] = p99 / 5.0;
    state.counters["frames_per_pass_mean"] = passes == 0 ? 0.0 : static_cast<double>(spannedFrames) / static_cast<double>(passes);
    state.counters["frames_per_pass_max"] = static_cast<double>(longestSpan);
}
BENCHMARK(WorldUpdateFrames)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
