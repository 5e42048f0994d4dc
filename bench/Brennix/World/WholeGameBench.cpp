#include "Brennix/World/AI/AI.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A long game of computer players, the kind CI has no time for: eight computer players on the
// middle map size (64 x 48 tiles) play 300 turns or until one of them wins. Each turn prints a
// line with what the computer players' passes held the world up for in that turn, the whole
// turn's wall time, the units and cities on the map and the program's processor time over the
// passes (which the other programs of a busy machine disturb far less), and every 50 turns a
// line of what each seat holds (cities/units, or lost) and one of the world's checksum, by which
// two builds tell whether they play the same game; the counters give the thinking time per unit
// around turns 50 and 300 (and at the last turn played, and around it when the game ends
// earlier), and their ratio, also in processor time: a game that does not blow up late keeps the
// ratio at or below 1. The same per unit of the seats alone (the neutral player's creatures left
// out) is a column of each turn's line and a ratio of its own.
//
// WholeGameOnOneAndFourWorkers plays the same seed on one worker and then on four: one seed
// plays one game whatever the workers (the world's bytes are compared every 25 turns, and the
// first turn at which they differ is a counter), and the counters set the four workers'
// thinking time per unit against the one worker's around turns 50, 150 and 300. A game that
// stalls gives no figure but an error.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;
using ferun::bench::withLocale;

constexpr std::uint32_t wholeGameSeats = 8;
constexpr std::uint32_t wholeGameMiddleSize = 1;
constexpr std::uint32_t wholeGameLargeSize = 2;
// The figures at a stage sum the turns from nine before it to it: a single turn's
// thinking varies with the fights of that turn.
constexpr std::uint32_t stageTurnsBefore = 9;
constexpr std::uint32_t stageTurnsAfter = 0;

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
    // The program's processor time over the same frames.
    double processorMilliseconds = 0;
    double wallMilliseconds = 0;
    std::size_t units = 0;
    // The units of the seats, without the neutral player's creatures: those roam a few tiles
    // around their lairs and cost little thought, and most of them are gone by turn 100, so the
    // figure per unit of all rises late even where a seat's unit costs no more than before.
    std::size_t seatUnits = 0;
    std::size_t cities = 0;

    double perUnitMicroseconds() const { return units == 0 ? 0.0 : thinkingMilliseconds * 1000.0 / static_cast<double>(units); }
    double perSeatUnitMicroseconds() const
    {
        return seatUnits == 0 ? 0.0 : thinkingMilliseconds * 1000.0 / static_cast<double>(seatUnits);
    }
    double processorPerUnitMicroseconds() const
    {
        return units == 0 ? 0.0 : processorMilliseconds * 1000.0 / static_cast<double>(units);
    }
};

// One whole game in a world of its own, played a turn at a time.
class PlayedGame {
public:
    PlayedGame(std::uint32_t seed, std::size_t workers, std::uint32_t seats = wholeGameSeats,
               std::uint32_t size = wholeGameMiddleSize)
        : application(withLocale()), world(application)
    {
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        game = std::make_unique<brennix::test::WholeGame>(
            world, brennix::test::WholeGame::Setup{wholeGameFactions(world, seats), size, seed, workers});
        engine = ferun::core::Random::getEngine();
    }

    bool isOver(std::uint32_t lastTurn) const { return game->getTurn() > lastTurn || game->isWon(); }
    bool isWon() const { return game->isWon(); }
    std::chrono::steady_clock::duration getThinkingTime() const { return game->getThinkingTime(); }

    // Plays a turn and records it; a turn that does not end leaves why in the failure.
    // The main thread's draws of this game come from the game's own engine, so that games
    // played a turn each in turn draw as they would alone.
    bool playTurn(std::string& failure)
    {
        std::swap(engine, ferun::core::Random::getEngine());
        const auto thinking = game->getThinkingTime();
        const auto processor = game->getThinkingProcessorTime();
        const auto started = std::chrono::steady_clock::now();
        const brennix::test::WholeGame::TurnOutcome outcome = game->playTurn();
        std::swap(engine, ferun::core::Random::getEngine());
        WholeGameTurn record;
        record.turn = game->getTurn() - 1;
        record.thinkingMilliseconds = std::chrono::duration<double, std::milli>(game->getThinkingTime() - thinking).count();
        record.processorMilliseconds =
            std::chrono::duration<double, std::milli>(game->getThinkingProcessorTime() - processor).count();
        record.wallMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        world.getUnitManager().forEach([&record](const Unit& unit) {
            record.units += unit.isDead() ? 0 : 1;
            record.seatUnits += unit.isDead() || unit.getPlayer().isNeutral() ? 0 : 1;
        });
        world.getCityManager().forEach([&record](const City&) { ++record.cities; });
        if (!outcome.ended) {
            failure = "turn " + std::to_string(record.turn) + " stalled: " + outcome.failure;
            return false;
        }
        turns.push_back(record);
        return true;
    }

    const std::vector<WholeGameTurn>& getTurns() const { return turns; }

    // Each seat's faction, state, cities and units, to see who holds what when nobody wins.
    std::string describeSeats() const
    {
        std::string text;
        for (const Player* seat : game->getSeats()) {
            std::size_t units = 0;
            for (const Unit* unit : seat->getUnits()) {
                units += unit->isDead() ? 0 : 1;
            }
            text += " " + seat->getFaction().getName() + (seat->isLost() ? " lost" : seat->isWon() ? " won" : "") + " " +
                    std::to_string(seat->getCities().size()) + "/" + std::to_string(units) + ";";
        }
        return text;
    }

    // The world's bytes, to tell whether two games are still the same.
    std::uint32_t getChecksum()
    {
        ferun::core::Packet packet;
        world.getSerializer().serialize(packet, world);
        ferun::core::CRC32 crc;
        crc.process(packet.getData().data(), packet.getData().size());
        return crc.value();
    }

    // The thinking time and the unit count summed over the turns around the stage; null unless
    // every one of them was played.
    std::optional<WholeGameTurn> around(std::uint32_t stage) const
    {
        WholeGameTurn sum;
        sum.turn = stage;
        std::uint32_t found = 0;
        for (const WholeGameTurn& record : turns) {
            if (record.turn + stageTurnsBefore >= stage && record.turn <= stage + stageTurnsAfter) {
                sum.thinkingMilliseconds += record.thinkingMilliseconds;
                sum.processorMilliseconds += record.processorMilliseconds;
                sum.wallMilliseconds += record.wallMilliseconds;
                sum.units += record.units;
                sum.seatUnits += record.seatUnits;
                sum.cities += record.cities;
                ++found;
            }
        }
        if (found != stageTurnsBefore + stageTurnsAfter + 1) {
            return std::nullopt;
        }
        return sum;
    }

private:
    HeadlessApplication application;
    World world;
    std::unique_ptr<brennix::test::WholeGame> game;
    ferun::core::Random::Engine engine;
    std::vector<WholeGameTurn> turns;
};

void printTurn(std::uint32_t seed, std::size_t workers, const WholeGameTurn& record)
{
    std::printf("seed %u, %zu workers: %4u  %11.1f  %7.1f  %5zu  %6zu  %11.1f  %12.1f  %15.1f  %10zu  %16.1f\n", seed, workers,
                record.turn, record.thinkingMilliseconds, record.wallMilliseconds, record.units, record.cities,
                record.perUnitMicroseconds(), record.processorMilliseconds, record.processorPerUnitMicroseconds(),
                record.seatUnits, record.perSeatUnitMicroseconds());
    std::fflush(stdout);
}

// The thinking time per unit around turns 50 and 300 and their ratio, under the prefix; and, for
// a game won before turn 300, around its last turn ("end") and its ratio to turn 50.
void countPerUnit(benchmark::State& state, const PlayedGame& game, const std::string& prefix)
{
    const std::optional<WholeGameTurn> early = game.around(50);
    const std::optional<WholeGameTurn> late = game.around(300);
    if (early) {
        state.counters[prefix + "us_per_unit_t50"] = early->perUnitMicroseconds();
    }
    if (late) {
        state.counters[prefix + "us_per_unit_t300"] = late->perUnitMicroseconds();
    }
    if (early && late && early->perUnitMicroseconds() > 0.0) {
        state.counters[prefix + "t300_over_t50"] = late->perUnitMicroseconds() / early->perUnitMicroseconds();
    }
    // The same in processor time, which a busy machine disturbs far less.
    if (early && late && early->processorPerUnitMicroseconds() > 0.0) {
        state.counters[prefix + "cpu_us_per_unit_t50"] = early->processorPerUnitMicroseconds();
        state.counters[prefix + "cpu_us_per_unit_t300"] = late->processorPerUnitMicroseconds();
        state.counters[prefix + "cpu_t300_over_t50"] = late->processorPerUnitMicroseconds() / early->processorPerUnitMicroseconds();
    }
    const std::optional<WholeGameTurn> end =
        game.getTurns().empty() || late ? std::nullopt : game.around(game.getTurns().back().turn);
    if (end) {
        state.counters[prefix + "us_per_unit_end"] = end->perUnitMicroseconds();
        if (early && early->perUnitMicroseconds() > 0.0) {
            state.counters[prefix + "end_over_t50"] = end->perUnitMicroseconds() / early->perUnitMicroseconds();
        }
    }
    // Per unit of the seats, from turn 50 to turn 300 or, in a game won earlier, its last turn.
    const std::optional<WholeGameTurn>& last = late ? late : end;
    if (early && last && early->perSeatUnitMicroseconds() > 0.0) {
        state.counters[prefix + "us_per_seat_unit_t50"] = early->perSeatUnitMicroseconds();
        state.counters[prefix + "us_per_seat_unit_last"] = last->perSeatUnitMicroseconds();
        state.counters[prefix + "seat_last_over_t50"] = last->perSeatUnitMicroseconds() / early->perSeatUnitMicroseconds();
    }
}

void WholeGameOfEightComputerPlayers(benchmark::State& state)
{
    const auto seed = static_cast<std::uint32_t>(state.range(0));
    const auto lastTurn = static_cast<std::uint32_t>(state.range(1));
    const std::size_t workers = state.range(2) > 0 ? static_cast<std::size_t>(state.range(2)) : ai::AI::getDefaultWorkerCount();
    for (auto _ : state) {
        PlayedGame game(seed, workers);
        std::string stall;
        std::printf("seed %u, %zu workers: turn  thinking_ms  wall_ms  units  cities  us_per_unit  processor_ms  cpu_us_per_unit  seat_units  us_per_seat_unit\n", seed, workers);
        while (!game.isOver(lastTurn)) {
            if (!game.playTurn(stall)) {
                break;
            }
            printTurn(seed, workers, game.getTurns().back());
            if (game.getTurns().back().turn % 50 == 0 || game.isOver(lastTurn)) {
                std::printf("seed %u, %zu workers: seats (cities/units):%s\n", seed, workers, game.describeSeats().c_str());
                std::printf("seed %u, %zu workers: world checksum at turn %u: %08x\n", seed, workers,
                            game.getTurns().back().turn, game.getChecksum());
            }
        }
        if (!stall.empty()) {
            state.SkipWithError(stall.c_str());
            return;
        }
        const std::vector<WholeGameTurn>& turns = game.getTurns();
        state.counters["turns"] = static_cast<double>(turns.size());
        state.counters["won"] = game.isWon() ? 1.0 : 0.0;
        state.counters["thinking_s"] = std::chrono::duration<double>(game.getThinkingTime()).count();
        if (!turns.empty()) {
            state.counters["last_units"] = static_cast<double>(turns.back().units);
            state.counters["last_cities"] = static_cast<double>(turns.back().cities);
            state.counters["us_per_unit_last"] = turns.back().perUnitMicroseconds();
        }
        countPerUnit(state, game, "");
    }
}
BENCHMARK(WholeGameOfEightComputerPlayers)
    ->Args({1, 300, 0})
    ->Args({2, 300, 0})
    ->Args({3, 300, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Plays the game to its end, keeping the world's checksum at every 25th turn; false, with why,
// if a turn stalls.
bool playWhole(PlayedGame& game, std::uint32_t seed, std::size_t workers, std::uint32_t lastTurn,
               std::vector<std::pair<std::uint32_t, std::uint32_t>>& checksums, std::string& failure)
{
    std::printf("seed %u, %zu workers: turn  thinking_ms  wall_ms  units  cities  us_per_unit  processor_ms  cpu_us_per_unit  seat_units  us_per_seat_unit\n", seed, workers);
    while (!game.isOver(lastTurn)) {
        if (!game.playTurn(failure)) {
            return false;
        }
        printTurn(seed, workers, game.getTurns().back());
        if (game.getTurns().back().turn % 25 == 0) {
            checksums.emplace_back(game.getTurns().back().turn, game.getChecksum());
        }
    }
    return true;
}

void WholeGameOnOneAndFourWorkers(benchmark::State& state)
{
    const auto seed = static_cast<std::uint32_t>(state.range(0));
    const auto lastTurn = static_cast<std::uint32_t>(state.range(1));
    constexpr std::size_t many = 4;
    for (auto _ : state) {
        std::string failure;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> oneChecksums;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> manyChecksums;
        // One game after the other: each has the machine to itself.
        auto one = std::make_unique<PlayedGame>(seed, 1);
        if (!playWhole(*one, seed, 1, lastTurn, oneChecksums, failure)) {
            state.SkipWithError(("one worker: " + failure).c_str());
            return;
        }
        auto four = std::make_unique<PlayedGame>(seed, many);
        if (!playWhole(*four, seed, many, lastTurn, manyChecksums, failure)) {
            state.SkipWithError((std::to_string(many) + " workers: " + failure).c_str());
            return;
        }
        // The first turn at which the games differ, if they do; the figures below then compare
        // the thinking per unit of two games that grew apart from there.
        double parted = 0.0;
        for (std::size_t index = 0; index < std::min(oneChecksums.size(), manyChecksums.size()); ++index) {
            if (oneChecksums[index] != manyChecksums[index]) {
                parted = oneChecksums[index].first;
                std::printf("seed %u: the games on one and on %zu workers differ at turn %u\n", seed, many,
                            oneChecksums[index].first);
                break;
            }
        }
        state.counters["parted_at_turn"] = parted;
        state.counters["turns"] = static_cast<double>(one->getTurns().size());
        state.counters["won"] = one->isWon() ? 1.0 : 0.0;
        countPerUnit(state, *one, "w1_");
        countPerUnit(state, *four, "w4_");
        for (const std::uint32_t stage : {50u, 150u, 300u}) {
            const std::optional<WholeGameTurn> single = one->around(stage);
            const std::optional<WholeGameTurn> parallel = four->around(stage);
            if (single && parallel && parallel->perUnitMicroseconds() > 0.0) {
                state.counters["w4_speedup_t" + std::to_string(stage)] =
                    single->perUnitMicroseconds() / parallel->perUnitMicroseconds();
            }
        }
    }
}
BENCHMARK(WholeGameOnOneAndFourWorkers)->Args({1, 300})->Args({2, 300})->Iterations(1)->Unit(benchmark::kSecond);

// Not a speed: the world's checksum every ten turns and at the last of a game of as many seats
// (each playable faction in turn) on the map size, played to the winner or the last turn. Two
// builds that play the same games print the same lines, which is how a change meant to keep
// every decision of the computer players is checked: three seats on the smallest map (seeds 1
// to 3) and on the next (seeds 4 to 6), on one worker and on three, the long game's eight seats
// on the middle map for 300 turns, and eight seats on the large map, the size offered for eight
// players, for 150 turns on one worker and on three.
void WholeGameChecksums(benchmark::State& state)
{
    const auto seed = static_cast<std::uint32_t>(state.range(0));
    const auto size = static_cast<std::uint32_t>(state.range(1));
    const auto seats = static_cast<std::uint32_t>(state.range(2));
    const auto workers = static_cast<std::size_t>(state.range(3));
    const auto lastTurn = static_cast<std::uint32_t>(state.range(4));
    for (auto _ : state) {
        PlayedGame game(seed, workers, seats, size);
        std::string stall;
        while (!game.isOver(lastTurn)) {
            if (!game.playTurn(stall)) {
                state.SkipWithError(stall.c_str());
                return;
            }
            const std::uint32_t turn = game.getTurns().back().turn;
            if (turn % 10 == 0 || game.isOver(lastTurn)) {
                std::printf("seed %u, size %u, %u seats, %zu workers: world checksum at turn %u: %08x\n", seed, size, seats,
                            workers, turn, game.getChecksum());
                std::fflush(stdout);
            }
        }
        state.counters["turns"] = static_cast<double>(game.getTurns().size());
        state.counters["won"] = game.isWon() ? 1.0 : 0.0;
    }
}
BENCHMARK(WholeGameChecksums)
    ->ArgsProduct({{1, 2, 3}, {0}, {3}, {1, 3}, {150}})
    ->ArgsProduct({{4, 5, 6}, {1}, {3}, {1, 3}, {150}})
    ->Args({1, wholeGameMiddleSize, wholeGameSeats, 1, 300})
    ->ArgsProduct({{11}, {wholeGameLargeSize}, {wholeGameSeats}, {1, 3}, {150}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
