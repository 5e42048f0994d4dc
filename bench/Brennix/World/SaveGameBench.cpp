#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Notification/CityGrownNotification.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Notification/TileAcquiredNotification.h"
#include "Brennix/World/Map/TileListener.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/TraitListener.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Version.h"
#include "Support/Timing.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Saving and loading a generated game (the smallest map and the largest, 8 players) beside bare
// zlib deflate and inflate of the same world bytes in the same run: the save's own cost over the
// compressor should stay within a quarter, and so should a load's over the bare inflate, also for
// the save of a late game (LoadGameFromFile/2); LoadGameIntoWorld is the whole load into a world,
// the world read from the bytes and made ready for play. SaveToFileStall is what the main thread pays of a
// save (building the packets); the writer thread does the rest.
// Notifications pile up over a game (none is removed while the world lives): replaying those of
// turns 100 and 300 to a listener that came late, and what they add to a save.
// What a host sends its clients while a game of computer players runs: the bodies of every
// entity added, changed and removed, per turn, beside the save of the same world.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;

struct Game {
    explicit Game(std::uint32_t size) : application(std::vector<std::filesystem::path>{dataDirectory}), world(application)
    {
        ferun::core::Version::setRunning(ferun::core::Version("1.14.2"));
        world.getSerializer().setVersion(ferun::core::Version::getRunning());
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        auto& parameters = world.getWorldParameters();
        const auto sizes = static_cast<std::uint32_t>(parameters.getSizes().getOptions().size());
        parameters.getSizes().setActiveByID(size < sizes ? size : sizes - 1);
        parameters.seed = 8;
        for (int index = 0; index < 8; ++index) {
            const Faction& faction = world.getFactionManager().get(index % 2 == 0 ? "Alpha" : "Beta");
            Player& player = *world.getPlayerManager().add(std::make_unique<Player>(world, &faction));
            player.setComputer(index != 0);
            player.setHuman(index == 0);
        }
        world.create();
    }

    std::vector<char> bytes()
    {
        ferun::core::Packet packet;
        world.getSerializer().serialize(packet, world);
        return packet.getData();
    }

    HeadlessApplication application;
    World world;
};

Game& game(std::int64_t size)
{
    static std::unique_ptr<Game> small;
    static std::unique_ptr<Game> large;
    std::unique_ptr<Game>& slot = size == 0 ? small : large;
    if (slot == nullptr) {
        slot = std::make_unique<Game>(size == 0 ? 0 : 99);
    }
    return *slot;
}

// A game of eight computer players on the middle map (64 x 48 tiles) played to turn 300 (or until one wins),
// frame by frame as the game plays it: the save of a late game, with its explored map, grown
// cities and the notifications of every turn.
struct LateGame {
    static constexpr std::uint32_t lastTurn = 300;

    LateGame() : application(std::vector<std::filesystem::path>{dataDirectory}), world(application)
    {
        ferun::core::Version::setRunning(ferun::core::Version("1.14.2"));
        world.getSerializer().setVersion(ferun::core::Version::getRunning());
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        std::vector<std::string> factions;
        for (const Faction* faction : world.getFactionManager().getAll()) {
            if (faction != nullptr && faction->isPlayable() && !faction->isAuxiliary() &&
                std::find(factions.begin(), factions.end(), faction->getName()) == factions.end()) {
                factions.push_back(faction->getName());
            }
        }
        std::vector<std::string> seats;
        for (std::size_t seat = 0; seat < 8 && !factions.empty(); ++seat) {
            seats.push_back(factions[seat % factions.size()]);
        }
        brennix::test::WholeGame game(world, brennix::test::WholeGame::Setup{seats, 1, 1, 4});
        while (game.getTurn() < lastTurn && !game.isWon()) {
            const brennix::test::WholeGame::TurnOutcome outcome = game.playTurn();
            if (!outcome.ended) {
                failure = "turn " + std::to_string(game.getTurn()) + " stalled: " + outcome.failure;
                return;
            }
        }
        turn = game.getTurn();
    }

    HeadlessApplication application;
    World world;
    std::uint32_t turn = 0;
    std::string failure;
};

LateGame& lateGame()
{
    static LateGame played;
    return played;
}

// The world of a benchmark's argument: 0 the smallest map, 1 the largest, 2 the late game.
World& savedWorld(std::int64_t which)
{
    return which == 2 ? lateGame().world : game(which).world;
}

std::filesystem::path savePath()
{
    return std::filesystem::temp_directory_path() / "SaveGameBench.BrennixSave";
}

void SaveGameToFile(benchmark::State& state)
{
    Game& saved = game(state.range(0));
    for (auto _ : state) {
        SaveGame::save(savePath(), saved.world).join();
    }
    state.counters["kB"] = static_cast<double>(std::filesystem::file_size(savePath())) / 1000.0;
}
BENCHMARK(SaveGameToFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ReferenceDeflateWorld(benchmark::State& state)
{
    const std::vector<char> bytes = game(state.range(0)).bytes();
    std::vector<Bytef> output(compressBound(static_cast<uLong>(bytes.size())));
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(output.size());
        compress2(output.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(ReferenceDeflateWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same deflate, then what any save that must survive a crash does with its bytes: written to
// a file beside the target, flushed to the disk and renamed into place.
void ReferenceDeflateWorldToFile(benchmark::State& state)
{
    const std::vector<char> bytes = game(state.range(0)).bytes();
    std::vector<Bytef> output(compressBound(static_cast<uLong>(bytes.size())));
    const std::string target = (std::filesystem::temp_directory_path() / "SaveGameBenchReference.bin").string();
    const std::string temporary = target + ".part";
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(output.size());
        compress2(output.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  Z_DEFAULT_COMPRESSION);
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (descriptor < 0 || ::write(descriptor, output.data(), size) != static_cast<ssize_t>(size) ||
            ::fsync(descriptor) != 0 || ::close(descriptor) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
            state.SkipWithError("the reference file could not be written");
            return;
        }
    }
    std::filesystem::remove(target);
}
BENCHMARK(ReferenceDeflateWorldToFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::vector<char> worldBytes(World& world)
{
    ferun::core::Packet packet;
    world.getSerializer().serialize(packet, world);
    return packet.getData();
}

// The world's bytes and the same bytes deflated, for the bare inflate that loads are measured
// against.
struct CompressedWorld {
    explicit CompressedWorld(World& world) : size(worldBytes(world).size())
    {
        const std::vector<char> bytes = worldBytes(world);
        compressed.resize(compressBound(static_cast<uLong>(bytes.size())));
        uLongf compressedSize = static_cast<uLongf>(compressed.size());
        compress2(compressed.data(), &compressedSize, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
        compressed.resize(compressedSize);
        output.resize(bytes.size());
    }

    // zlib's own one-call inflate into a buffer of the right size, made once.
    void inflate()
    {
        uLongf outputSize = static_cast<uLongf>(output.size());
        uncompress(output.data(), &outputSize, compressed.data(), static_cast<uLong>(compressed.size()));
        benchmark::DoNotOptimize(outputSize);
    }

    std::size_t size;
    std::vector<Bytef> compressed;
    std::vector<Bytef> output;
};

// The load of a save (read, header, inflate into the packet the world is read from) beside the
// bare inflate of the same bytes, in turns within the same run: the ratio should stay within
// 1.25.
void LoadGameFromFile(benchmark::State& state)
{
    if (state.range(0) == 2 && !lateGame().failure.empty()) {
        state.SkipWithError(lateGame().failure.c_str());
        return;
    }
    World& saved = savedWorld(state.range(0));
    SaveGame::save(savePath(), saved).join();
    for (auto _ : state) {
        ferun::core::Packet packet = SaveGame::load(savePath());
        benchmark::DoNotOptimize(packet.getSize());
    }
    CompressedWorld reference(saved);
    // Batches of each in turn, so that a change of load on a shared machine reaches both alike.
    const int batch = state.range(0) == 1 ? 2 : 20;
    double loadSeconds = 0;
    double inflateSeconds = 0;
    for (int round = 0; round < 20; ++round) {
        auto start = ferun::bench::Clock::now();
        for (int call = 0; call < batch; ++call) {
            ferun::core::Packet packet = SaveGame::load(savePath());
            benchmark::DoNotOptimize(packet.getSize());
        }
        loadSeconds += ferun::bench::secondsSince(start);
        start = ferun::bench::Clock::now();
        for (int call = 0; call < batch; ++call) {
            reference.inflate();
        }
        inflateSeconds += ferun::bench::secondsSince(start);
    }
    const double calls = 20.0 * batch;
    state.counters["load_ms"] = loadSeconds / calls * 1e3;
    state.counters["inflate_ms"] = inflateSeconds / calls * 1e3;
    state.counters["ratio_to_inflate"] = loadSeconds / inflateSeconds;
    state.counters["target"] = 1.25;
    state.counters["world_kB"] = static_cast<double>(reference.size) / 1000.0;
    state.counters["save_kB"] = static_cast<double>(std::filesystem::file_size(savePath())) / 1000.0;
    if (state.range(0) == 2) {
        state.counters["turn"] = static_cast<double>(lateGame().turn);
    }
    double machineLoad = 0;
    if (getloadavg(&machineLoad, 1) == 1) {
        state.counters["load"] = machineLoad;
    }
}
BENCHMARK(LoadGameFromFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The whole load of a save into a world of its own, as the game loads it (the file's inflate,
// then the world read from it, its tiles, pathfinders and computer players made ready), beside
// the bare inflate of the same bytes; the world loaded must give back the saved world's bytes.
void LoadGameIntoWorld(benchmark::State& state)
{
    if (state.range(0) == 2 && !lateGame().failure.empty()) {
        state.SkipWithError(lateGame().failure.c_str());
        return;
    }
    World& saved = savedWorld(state.range(0));
    SaveGame::save(savePath(), saved).join();
    HeadlessApplication application(std::vector<std::filesystem::path>{dataDirectory});
    World loaded(application);
    loaded.addDataDirectory(dataDirectory / "World");
    loaded.computeDataChecksum(1);
    std::vector<double> loadTimes;
    for (auto _ : state) {
        const auto start = ferun::bench::Clock::now();
        ferun::core::Packet packet = SaveGame::load(savePath());
        loaded.loadFromPacket(packet);
        loadTimes.push_back(ferun::bench::secondsSince(start));
    }
    // The controller is this machine's own, no part of the save.
    loaded.setControllerID(saved.getControllerID());
    if (worldBytes(loaded) != worldBytes(saved)) {
        state.SkipWithError("the loaded world gives other bytes than the saved one");
        return;
    }
    CompressedWorld reference(saved);
    std::vector<double> inflateTimes;
    for (int call = 0; call < 20; ++call) {
        const auto start = ferun::bench::Clock::now();
        reference.inflate();
        inflateTimes.push_back(ferun::bench::secondsSince(start));
    }
    std::sort(loadTimes.begin(), loadTimes.end());
    std::sort(inflateTimes.begin(), inflateTimes.end());
    const double load = loadTimes[loadTimes.size() / 2];
    const double inflate = inflateTimes[inflateTimes.size() / 2];
    state.counters["load_ms"] = load * 1e3;
    state.counters["inflate_ms"] = inflate * 1e3;
    state.counters["ratio_to_inflate"] = load / inflate;
    double machineLoad = 0;
    if (getloadavg(&machineLoad, 1) == 1) {
        state.counters["load"] = machineLoad;
    }
}
BENCHMARK(LoadGameIntoWorld)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

void ReferenceInflateWorld(benchmark::State& state)
{
    CompressedWorld reference(game(state.range(0)).world);
    for (auto _ : state) {
        reference.inflate();
    }
}
BENCHMARK(ReferenceInflateWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The main thread's share of saveToFile: the header and the world's packet.
void SaveToFileStall(benchmark::State& state)
{
    Game& saved = game(state.range(0));
    for (auto _ : state) {
        saved.world.saveToFile(savePath());
        state.PauseTiming();
        saved.world.waitForSave();
        state.ResumeTiming();
    }
}
BENCHMARK(SaveToFileStall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One computer turn group of eight computer players on the largest map, topped up to 600 units,
// played through the world's frames as the game plays it, on 1 to 8 workers. Every iteration
// starts from the same save made at the start of a computer group, so every worker count plays
// the same group and must end it with the same world bytes. The figure is the wall time of the
// group's five passes, from the frame that starts a pass to the frame that applies it; the whole
// group (the orders carried out between the passes on the main thread as well) is a counter.
struct ComputerGroupGame {
    ComputerGroupGame() : application(std::vector<std::filesystem::path>{dataDirectory}), world(application)
    {
        ferun::core::Version::setRunning(ferun::core::Version("1.14.2"));
        world.getSerializer().setVersion(ferun::core::Version::getRunning());
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        auto& parameters = world.getWorldParameters();
        parameters.getSizes().setActiveByID(static_cast<std::uint32_t>(parameters.getSizes().getOptions().size() - 1));
        parameters.getModifierOptions("turnTimers").setActiveByID(0);
        parameters.seed = 8;
        std::vector<Player*> players;
        for (int index = 0; index < 8; ++index) {
            const Faction& faction = world.getFactionManager().get(index % 2 == 0 ? "Alpha" : "Beta");
            Player& player = *world.getPlayerManager().add(std::make_unique<Player>(world, &faction));
            player.setComputer(true);
            player.setHuman(false);
            players.push_back(&player);
        }
        ferun::core::Random::seed(8);
        world.create();
        const UnitType& trooper = world.getUnitTypeManager().get("Alpha/Trooper");
        const auto tiles = static_cast<std::uint32_t>(world.getTileManager().getWidth() * world.getTileManager().getHeight());
        std::size_t units = 0;
        world.getUnitManager().forEach([&units](const Unit&) { ++units; });
        for (std::uint32_t id = 0; id < tiles && units < 600; id += 7) {
            Tile* tile = world.getTileManager().find(id);
            if (tile != nullptr && tile->getLevel() >= 2 && tile->getUnit() == nullptr) {
                world.getUnitManager().add(std::make_unique<Unit>(trooper, *players[units % players.size()], *tile, nullptr));
                ++units;
            }
        }
        // Into the second turn, up to the start of its computer group.
        auto& playerManager = world.getPlayerManager();
        for (int frame = 0; frame < 100000; ++frame) {
            if (parameters.getTurn() >= 2 && playerManager.getCurrentTurnGroup() % 2 != 0 && !world.getAI().isRunning() &&
                world.getAI().getPass() == 0) {
                break;
            }
            step();
        }
        SaveGame::Header(world).serialize(start);
        world.getSerializer().serialize(start, world);
    }

    // One frame; while a pass runs the frames come as the workers' progress is polled.
    void step()
    {
        world.update(1.0);
        while (world.getAI().isRunning()) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            world.update(1.0);
        }
    }

    HeadlessApplication application;
    World world;
    ferun::core::Packet start;
};

std::uint32_t worldChecksum(World& world)
{
    ferun::core::Packet packet;
    world.getSerializer().serialize(packet, world);
    ferun::core::CRC32 crc;
    crc.process(packet.getData().data(), packet.getData().size());
    return crc.value();
}

// One computer group played from the saved start on the given workers.
struct GroupRun {
    // The frames that ran a pass, whole: the pass, its apply and the world's update after it.
    double passSeconds = 0;
    // Each pass from its start to the end of its apply.
    double aiSeconds = 0;
    // The first pass's frames less the pass and its apply: the world's update after it, on the
    // main thread, where the first searches and sight after a load fall.
    double firstUpdateSeconds = 0;
    double groupSeconds = 0;
    std::uint32_t passes = 0;
    std::uint32_t checksum = 0;
};

GroupRun playComputerGroup(ComputerGroupGame& game, std::size_t workers)
{
    using Clock = std::chrono::steady_clock;
    World& world = game.world;
    world.setAIWorkers(workers);
    ferun::core::Packet save = game.start;
    world.loadFromPacket(save);
    ferun::core::Random::seed(17);
    PlayerManager& players = world.getPlayerManager();
    const std::int32_t group = players.getCurrentTurnGroup();
    const std::uint32_t turn = world.getWorldParameters().getTurn();
    GroupRun run;
    const auto groupStart = Clock::now();
    for (int frame = 0; frame < 100000 && players.getCurrentTurnGroup() == group && world.getWorldParameters().getTurn() == turn;
         ++frame) {
        const auto frameStart = Clock::now();
        world.update(1.0);
        if (!world.getAI().isRunning()) {
            continue;
        }
        while (world.getAI().isRunning()) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            world.update(1.0);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - frameStart).count();
        const double aiSeconds = std::chrono::duration<double>(world.getAI().getLastPassDuration()).count();
        if (run.passes == 0) {
            run.firstUpdateSeconds = seconds - aiSeconds;
        }
        run.passSeconds += seconds;
        run.aiSeconds += aiSeconds;
        ++run.passes;
    }
    run.groupSeconds = std::chrono::duration<double>(Clock::now() - groupStart).count();
    run.checksum = worldChecksum(world);
    return run;
}

// The computer group's start, made once for every case that plays from it.
ComputerGroupGame& computerGroupGame()
{
    static std::unique_ptr<ComputerGroupGame> played;
    if (played == nullptr) {
        played = std::make_unique<ComputerGroupGame>();
    }
    return *played;
}

double medianOf(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// One computer group's five passes on 1 to 8 workers. One worker's time moves by half from one
// loaded world to the next, and more on a shared machine: every group on several workers is
// paired with a group on one worker played right after it, and the speed-up is the median of
// those pairs' ratios, the times the medians of the groups. A group of each is played first,
// untimed (threads, pathfinders and memory of a fresh worker count). Every group must end in the
// world bytes of the one-worker group paired with it.
void ComputerTurnGroup(benchmark::State& state)
{
    ComputerGroupGame& played = computerGroupGame();
    const auto workers = static_cast<std::size_t>(state.range(0));
    playComputerGroup(played, workers);
    if (workers > 1) {
        playComputerGroup(played, 1);
    }
    std::vector<double> passTimes;
    std::vector<double> aiTimes;
    std::vector<double> groupTimes;
    std::vector<double> firstUpdateTimes;
    std::vector<double> serialTimes;
    std::vector<double> speedUps;
    std::vector<double> aiSpeedUps;
    for (auto _ : state) {
        const GroupRun run = playComputerGroup(played, workers);
        state.SetIterationTime(run.passSeconds);
        if (run.passes != ai::AI::passCount) {
            state.SkipWithError("the group did not run its five passes");
            return;
        }
        passTimes.push_back(run.passSeconds);
        aiTimes.push_back(run.aiSeconds);
        groupTimes.push_back(run.groupSeconds);
        firstUpdateTimes.push_back(run.firstUpdateSeconds);
        serialTimes.push_back(run.passSeconds - run.aiSeconds);
        if (workers > 1) {
            const GroupRun reference = playComputerGroup(played, 1);
            if (reference.checksum != run.checksum) {
                state.SkipWithError("the group ended in other world bytes than on one worker");
                return;
            }
            speedUps.push_back(reference.passSeconds / run.passSeconds);
            aiSpeedUps.push_back(reference.aiSeconds / run.aiSeconds);
        }
    }
    state.counters["passesMs"] = medianOf(passTimes) * 1e3;
    state.counters["aiMs"] = medianOf(aiTimes) * 1e3;
    state.counters["groupMs"] = medianOf(groupTimes) * 1e3;
    state.counters["firstUpdateMs"] = medianOf(firstUpdateTimes) * 1e3;
    // The frames' time outside the passes: the main thread's own work, the same on any number of
    // workers, which bounds the speed-up.
    state.counters["serialMs"] = medianOf(serialTimes) * 1e3;
    if (workers > 1) {
        state.counters["speedUp"] = medianOf(speedUps);
        state.counters["aiSpeedUp"] = medianOf(aiSpeedUps);
        state.counters["speedUpTarget"] = 0.6 * static_cast<double>(workers);
    }
    double load = 0;
    if (getloadavg(&load, 1) == 1) {
        state.counters["load"] = load;
    }
}
BENCHMARK(ComputerTurnGroup)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// What every player sees, worked out afresh as after a load at the start of a computer group:
// the figure is all players' updates; the neutral player, who sees most, is a counter.
void PlayersSightAtGroupStart(benchmark::State& state)
{
    ComputerGroupGame& played = computerGroupGame();
    World& world = played.world;
    ferun::core::Packet save = played.start;
    world.loadFromPacket(save);
    std::vector<Player*> players;
    world.getPlayerManager().forEach([&players](Player& player) { players.push_back(&player); });
    std::vector<double> neutralTimes;
    for (auto _ : state) {
        double neutralSeconds = 0;
        for (Player* player : players) {
            const auto start = ferun::bench::Clock::now();
            player->updateVisibility();
            if (player->isNeutral()) {
                neutralSeconds = ferun::bench::secondsSince(start);
            }
        }
        neutralTimes.push_back(neutralSeconds);
    }
    state.counters["neutralMs"] = medianOf(neutralTimes) * 1e3;
    state.counters["players"] = static_cast<double>(players.size());
}
BENCHMARK(PlayersSightAtGroupStart)->Unit(benchmark::kMillisecond)->Iterations(20);

// The notifications of a game at the given turn, four per player and turn (a city grew twice and
// took two tiles), replayed to a late listener beside a bare walk over them; the save with them
// beside the save of the same game without.
void NotificationsAtTurn(benchmark::State& state)
{
    Game played(0);
    World& world = played.world;
    SaveGame::save(savePath(), world).join();
    const auto bareSave = static_cast<double>(std::filesystem::file_size(savePath()));
    std::vector<City*> cities;
    world.getPlayerManager().forEach([&cities](Player& player) {
        const std::vector<City*> owned = player.getCities();
        if (!owned.empty()) {
            cities.push_back(owned.front());
        }
    });
    const auto turns = static_cast<int>(state.range(0));
    for (int turn = 0; turn < turns; ++turn) {
        for (City* city : cities) {
            world.getNotificationManager().add(std::make_unique<GenericNotification<CityGrownNotification>>(*city, "12"));
            world.getNotificationManager().add(std::make_unique<GenericNotification<CityGrownNotification>>(*city, "13"));
            world.getNotificationManager().add(std::make_unique<GenericNotification<TileAcquiredNotification>>(*city, city->getTile()));
            world.getNotificationManager().add(std::make_unique<GenericNotification<TileAcquiredNotification>>(*city, city->getTile()));
        }
    }
    NotificationListener late;
    for (auto _ : state) {
        world.getNotificationManager().notifyAll(late);
    }
    std::size_t count = 0;
    const double ratio = ferun::bench::interleavedRatio(
        [&] { world.getNotificationManager().notifyAll(late); },
        [&] {
            count = 0;
            world.getNotificationManager().forEach([&count](const Notification& notification) {
                benchmark::DoNotOptimize(&notification);
                ++count;
            });
        },
        10, 5);
    SaveGame::save(savePath(), world).join();
    const auto save = static_cast<double>(std::filesystem::file_size(savePath()));
    state.counters["notifications"] = static_cast<double>(count);
    state.counters["ratio_to_bare_walk"] = ratio;
    state.counters["save_kB"] = save / 1000.0;
    state.counters["save_kB_without"] = bareSave / 1000.0;
    state.counters["save_ratio_to_without"] = save / bareSave;
}
BENCHMARK(NotificationsAtTurn)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// Every entity message a host forwards to its clients, by the bytes of its body (the transport's
// own framing is not counted).
class ReplicationTally : public action::ActionManagerListener,
                         public BuildingGroupListener,
                         public BuildingListener,
                         public CityListener,
                         public FeatureListener,
                         public ItemListener,
                         public PlayerListener,
                         public quest::QuestListener,
                         public TileListener,
                         public TraitListener,
                         public UnitListener,
                         public WeaponListener {
public:
    using action::ActionManagerListener::onMessage;
    using BuildingGroupListener::onMessage;
    using BuildingListener::onMessage;
    using CityListener::onMessage;
    using FeatureListener::onMessage;
    using ItemListener::onMessage;
    using PlayerListener::onMessage;
    using quest::QuestListener::onMessage;
    using TileListener::onMessage;
    using TraitListener::onMessage;
    using UnitListener::onMessage;
    using WeaponListener::onMessage;

    explicit ReplicationTally(World& world) : world(world)
    {
        each([](auto& listeners, auto& listener) { listeners.add(listener); });
    }
    ReplicationTally(const ReplicationTally&) = delete;
    ReplicationTally& operator=(const ReplicationTally&) = delete;
    ~ReplicationTally() override { each([](auto& listeners, auto& listener) { listeners.remove(listener); }); }

    void onMessage(const action::ActionAddedMessage& message) override { tally(message); }
    void onMessage(const action::ActionRemovedMessage& message) override { tally(message); }
    void onMessage(const action::ActionUpdatedMessage& message) override { tally(message); }
    void onMessage(const BuildingGroupAddedMessage& message) override { tally(message); }
    void onMessage(const BuildingGroupRemovedMessage& message) override { tally(message); }
    void onMessage(const BuildingGroupUpdatedMessage& message) override { tally(message); }
    void onMessage(const BuildingAddedMessage& message) override { tally(message); }
    void onMessage(const BuildingRemovedMessage& message) override { tally(message); }
    void onMessage(const BuildingUpdatedMessage& message) override { tally(message); }
    void onMessage(const CityAddedMessage& message) override { tally(message); }
    void onMessage(const CityRemovedMessage& message) override { tally(message); }
    void onMessage(const CityUpdatedMessage& message) override { tally(message); }
    void onMessage(const FeatureAddedMessage& message) override { tally(message); }
    void onMessage(const FeatureRemovedMessage& message) override { tally(message); }
    void onMessage(const FeatureUpdatedMessage& message) override { tally(message); }
    void onMessage(const ItemAddedMessage& message) override { tally(message); }
    void onMessage(const ItemRemovedMessage& message) override { tally(message); }
    void onMessage(const ItemUpdatedMessage& message) override { tally(message); }
    void onMessage(const PlayerAddedMessage& message) override { tally(message); }
    void onMessage(const PlayerRemovedMessage& message) override { tally(message); }
    void onMessage(const PlayerUpdatedMessage& message) override { tally(message); }
    void onMessage(const quest::QuestAddedMessage& message) override { tally(message); }
    void onMessage(const quest::QuestRemovedMessage& message) override { tally(message); }
    void onMessage(const quest::QuestUpdatedMessage& message) override { tally(message); }
    void onMessage(const TileAddedMessage& message) override { tally(message); }
    void onMessage(const TileRemovedMessage& message) override { tally(message); }
    void onMessage(const TileUpdatedMessage& message) override { tally(message); }
    void onMessage(const TraitAddedMessage& message) override { tally(message); }
    void onMessage(const TraitRemovedMessage& message) override { tally(message); }
    void onMessage(const TraitUpdatedMessage& message) override { tally(message); }
    void onMessage(const UnitAddedMessage& message) override { tally(message); }
    void onMessage(const UnitRemovedMessage& message) override { tally(message); }
    void onMessage(const UnitUpdatedMessage& message) override { tally(message); }
    void onMessage(const WeaponAddedMessage& message) override { tally(message); }
    void onMessage(const WeaponRemovedMessage& message) override { tally(message); }
    void onMessage(const WeaponUpdatedMessage& message) override { tally(message); }

    std::size_t bytes = 0;
    std::size_t messages = 0;

private:
    template <typename Step>
    void each(const Step& step)
    {
        step(world.getActionManager().getListeners(), static_cast<action::ActionManagerListener&>(*this));
        step(world.getBuildingGroupManager().getListeners(), static_cast<BuildingGroupListener&>(*this));
        step(world.getBuildingManager().getListeners(), static_cast<BuildingListener&>(*this));
        step(world.getCityManager().getListeners(), static_cast<CityListener&>(*this));
        step(world.getFeatureManager().getListeners(), static_cast<FeatureListener&>(*this));
        step(world.getItemManager().getListeners(), static_cast<ItemListener&>(*this));
        step(world.getPlayerManager().getListeners(), static_cast<PlayerListener&>(*this));
        step(world.getQuestManager().getListeners(), static_cast<quest::QuestListener&>(*this));
        step(world.getTileManager().getListeners(), static_cast<TileListener&>(*this));
        step(world.getTraitManager().getListeners(), static_cast<TraitListener&>(*this));
        step(world.getUnitManager().getListeners(), static_cast<UnitListener&>(*this));
        step(world.getWeaponManager().getListeners(), static_cast<WeaponListener&>(*this));
    }

    template <typename M>
    void tally(const M& message)
    {
        ferun::core::Packet packet;
        message.serialize(packet);
        bytes += packet.getSize();
        ++messages;
    }

    World& world;
};

void ReplicatedBytesPerTurn(benchmark::State& state)
{
    Game played(static_cast<std::uint32_t>(state.range(0)));
    World& world = played.world;
    world.getPlayerManager().forEach([](Player& player) {
        player.setComputer(true);
        player.setHuman(false);
    });
    const std::uint32_t turns = 3;
    ReplicationTally tally(world);
    std::uint32_t playedTurns = 0;
    for (auto _ : state) {
        const std::uint32_t first = world.getWorldParameters().getTurn();
        const auto started = std::chrono::steady_clock::now();
        while (world.getWorldParameters().getTurn() < first + turns &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(120)) {
            world.update(1.0 / 60.0);
            if (world.getAI().isRunning()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        playedTurns += world.getWorldParameters().getTurn() - first;
    }
    const std::vector<char> worldBytes = played.bytes();
    SaveGame::save(savePath(), world).join();
    const auto perTurn = playedTurns == 0 ? 0.0 : static_cast<double>(tally.bytes) / playedTurns;
    state.counters["turns"] = static_cast<double>(playedTurns);
    state.counters["kB_per_turn"] = perTurn / 1000.0;
    state.counters["messages_per_turn"] = playedTurns == 0 ? 0.0 : static_cast<double>(tally.messages) / playedTurns;
    state.counters["world_kB"] = static_cast<double>(worldBytes.size()) / 1000.0;
    state.counters["save_kB"] = static_cast<double>(std::filesystem::file_size(savePath())) / 1000.0;
    state.counters["per_turn_to_world"] = perTurn / static_cast<double>(worldBytes.size());
}
BENCHMARK(ReplicatedBytesPerTurn)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
