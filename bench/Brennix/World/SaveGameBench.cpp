#include "Brennix/World/AI/AI.h"
#include "Brennix/World/City.h"
#include "Brennix/World/CityGrownNotification.h"
#include "Brennix/World/Faction.h"
#include "Brennix/World/FactionManager.h"
#include "Brennix/World/GenericNotification.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/NotificationListener.h"
#include "Brennix/World/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/TileAcquiredNotification.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Saving and loading a generated game (the smallest map and the largest, 8 players) beside bare
// zlib deflate and inflate of the same world bytes in the same run: the save's own cost over the
// compressor should stay within a quarter. SaveToFileStall is what the main thread pays of a
// save (building the packets); the writer thread does the rest.
// Notifications pile up over a game (none is removed while the world lives): replaying those of
// turns 100 and 300 to a listener that came late, and what they add to a save.

namespace {

using namespace brennix::world;

const std::filesystem::path dataDirectory = BRENNIX_DATA_DIRECTORY;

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

void LoadGameFromFile(benchmark::State& state)
{
    Game& saved = game(state.range(0));
    SaveGame::save(savePath(), saved.world).join();
    for (auto _ : state) {
        ferun::core::Packet packet = SaveGame::load(savePath());
        benchmark::DoNotOptimize(packet.getSize());
    }
}
BENCHMARK(LoadGameFromFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ReferenceInflateWorld(benchmark::State& state)
{
    const std::vector<char> bytes = game(state.range(0)).bytes();
    std::vector<Bytef> compressed(compressBound(static_cast<uLong>(bytes.size())));
    uLongf compressedSize = static_cast<uLongf>(compressed.size());
    compress2(compressed.data(), &compressedSize, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
    std::vector<Bytef> output(bytes.size());
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(output.size());
        uncompress(output.data(), &size, compressed.data(), compressedSize);
        benchmark::DoNotOptimize(size);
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

// One computer turn group's five passes with 1 to 8 workers.
void ComputerTurnGroup(benchmark::State& state)
{
    Game& played = game(0);
    played.world.setAIWorkers(static_cast<std::size_t>(state.range(0)));
    ai::AI& driver = played.world.getAI();
    for (auto _ : state) {
        played.world.getPlayerManager().setCurrentTurnGroup(1);
        driver.resetPass();
        for (std::uint32_t pass = 0; pass < ai::AI::passCount; ++pass) {
            driver.update(0.016);
            while (driver.isRunning()) {
                driver.update(0.016);
            }
        }
    }
}
BENCHMARK(ComputerTurnGroup)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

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

} // namespace
