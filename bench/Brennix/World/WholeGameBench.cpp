#include "Brennix/World/AI/AI.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction.h"
#include "Brennix/World/Type/FactionManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A long game of computer players, the kind CI has no time for: eight computer players on the
// middle map size (64 x 48 tiles) play 300 turns or until one of them wins. Each turn prints a
// line with what the computer players' passes held the world up for in that turn, the whole
// turn's wall time and the units and cities on the map; the counters give the thinking time per
// unit at turns 50 and 300 (and at the last turn played), and their ratio: a game that does not
// blow up late keeps the ratio at or below 1.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;
using ferun::bench::withLocale;

constexpr std::uint32_t wholeGameSeats = 8;
constexpr std::uint32_t wholeGameMiddleSize = 1;

// Every playable faction in turn, as many seats as asked.
std::vector<std::string> wholeGameFactions(const World& world, std::uint32_t seats)
{
    std::vector<std::string> playable;
    for (const Faction* faction : world.getFactionManager().getAll()) {
        if (faction != nullptr && faction->isPlayable() && !faction->isAuxiliary() &&
            std::find(playable.begin(), playable.end(), faction->getName()) == playable.end()) {
            playable.push_back(faction->getName());
        }
    }
    std::vector<std::string> chosen;
    for (std::uint32_t seat = 0; seat < seats && !playable.empty(); ++seat) {
        chosen.push_back(playable[seat % playable.size()]);
    }
    return chosen;
}

struct WholeGameTurn {
    std::uint32_t turn = 0;
    double thinkingMilliseconds = 0;
    double wallMilliseconds = 0;
    std::size_t units = 0;
    std::size_t cities = 0;

    double perUnitMicroseconds() const { return units == 0 ? 0.0 : thinkingMilliseconds * 1000.0 / static_cast<double>(units); }
};

void WholeGameOfEightComputerPlayers(benchmark::State& state)
{
    const auto seed = static_cast<std::uint32_t>(state.range(0));
    const auto lastTurn = static_cast<std::uint32_t>(state.range(1));
    for (auto _ : state) {
        HeadlessApplication application(withLocale());
        World world(application);
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        brennix::test::WholeGame game(world, {wholeGameFactions(world, wholeGameSeats), wholeGameMiddleSize, seed,
                                                      ai::AI::getDefaultWorkerCount()});
        std::vector<WholeGameTurn> turns;
        std::string stall;
        std::printf("seed %u: turn  thinking_ms  wall_ms  units  cities  us_per_unit\n", seed);
        while (game.getTurn() <= lastTurn && !game.isWon()) {
            const auto thinking = game.getThinkingTime();
            const auto started = std::chrono::steady_clock::now();
            const brennix::test::WholeGame::TurnOutcome outcome = game.playTurn();
            WholeGameTurn record;
            record.turn = game.getTurn() - 1;
            record.thinkingMilliseconds = std::chrono::duration<double, std::milli>(game.getThinkingTime() - thinking).count();
            record.wallMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            world.getUnitManager().forEach([&record](const Unit& unit) { record.units += unit.isDead() ? 0 : 1; });
            world.getCityManager().forEach([&record](const City&) { ++record.cities; });
            if (!outcome.ended) {
                stall = outcome.failure;
                break;
            }
            turns.push_back(record);
            std::printf("seed %u: %4u  %11.1f  %7.1f  %5zu  %6zu  %11.1f\n", seed, record.turn, record.thinkingMilliseconds,
                        record.wallMilliseconds, record.units, record.cities, record.perUnitMicroseconds());
            std::fflush(stdout);
        }
        if (!stall.empty()) {
            state.SkipWithError(stall.c_str());
            return;
        }
        const auto at = [&turns](std::uint32_t turn) -> const WholeGameTurn* {
            const auto found =
                std::find_if(turns.begin(), turns.end(), [turn](const WholeGameTurn& record) { return record.turn == turn; });
            return found == turns.end() ? nullptr : &*found;
        };
        state.counters["turns"] = static_cast<double>(turns.size());
        state.counters["won"] = game.isWon() ? 1.0 : 0.0;
        state.counters["thinking_s"] = std::chrono::duration<double>(game.getThinkingTime()).count();
        if (!turns.empty()) {
            state.counters["last_units"] = static_cast<double>(turns.back().units);
            state.counters["last_cities"] = static_cast<double>(turns.back().cities);
            state.counters["us_per_unit_last"] = turns.back().perUnitMicroseconds();
        }
        const WholeGameTurn* early = at(50);
        const WholeGameTurn* late = at(300);
        if (early != nullptr) {
            state.counters["us_per_unit_t50"] = early->perUnitMicroseconds();
        }
        if (late != nullptr) {
            state.counters["us_per_unit_t300"] = late->perUnitMicroseconds();
        }
        if (early != nullptr && late != nullptr && early->perUnitMicroseconds() > 0.0) {
            state.counters["t300_over_t50"] = late->perUnitMicroseconds() / early->perUnitMicroseconds();
        }
    }
}
BENCHMARK(WholeGameOfEightComputerPlayers)
    ->Args({1, 300})
    ->Args({2, 300})
    ->Args({3, 300})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
