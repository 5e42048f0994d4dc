#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/MeshManager.h"

#include "Support/BenchUnitScene.h"
#include "Support/BenchVideo.h"
#include "Support/Timing.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <sched.h>

// 2,000 scene unit members (400 squads of five of the game's Alpha troopers, made as the game
// makes units, with their weapons, one squad a tile of the game's smallest map, idling with the
// game's clips) updated by the scene's queues on all the process's processors beside the same
// crowd in a scene made while the process could run on one processor, whose queues then run on
// the calling thread alone: "speedup" is the one-thread time over the parallel time of the same
// work, beside "target", 0.6 times the hardware threads; "membersOnly" is the members' own
// updates called one after another, what the queues hand out. Every 64th frame is not timed
// but counted: the benchmark fails unless both scenes handed all 400 squads and 2,000 members
// to their queues. Then the members' whole update (animation step, audibility, visual state
// machine) beside a bare loop advancing the same animation clocks: "ratio" is the whole
// update's time over the bare loop's.

namespace {

using ferun::bench::Clock;
using ferun::bench::dataDirectory;
using ferun::bench::secondsSince;

class UnitCrowd {
public:
    static constexpr int squads = 400;

    UnitCrowd() : application(ferun::bench::withLocale()), world(application)
    {
        ferun::bench::loadUnitData();
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        // The game's smallest map, each squad on a tile of its own: a squad joins the scene on
        // the tile under its members' centre, and a tile off the grid would leave it out.
        world.getWorldParameters().getSizes().setActiveByID(0);
        brennix::world::TileManager& tiles = world.getTileManager();
        const auto width = static_cast<int>(tiles.getWidth());
        const auto height = static_cast<int>(tiles.getHeight());
        std::vector<brennix::world::Tile*> grid;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                brennix::world::Tile& tile = *tiles.add(std::make_unique<brennix::world::Tile>(world));
                tile.setPosition(ferun::core::Vector(static_cast<float>(column), static_cast<float>(row), 0.0f, 1.0f));
                tile.setLevel(2);
                grid.push_back(&tile);
            }
        }
        tiles.updateTiles();
        world.initializePathfinders();
        brennix::world::Player& player = *world.getPlayerManager().add(
            std::make_unique<brennix::world::Player>(world, &world.getFactionManager().get("Alpha", false)));
        world.setLive(true);
        const auto& trooper = world.getUnitTypeManager().get("Alpha/Trooper", false);
        std::vector<brennix::world::Unit*> units;
        for (int index = 0; index < squads; ++index) {
            // As the game makes a unit: at full strength on its tile, with its weapons and
            // actions, standing idle.
            brennix::world::Unit& unit = *world.getUnitManager().add(std::make_unique<brennix::world::Unit>(
                trooper, player, *grid.at(static_cast<std::size_t>(index)), nullptr));
            units.push_back(&unit);
        }
        unitScene = std::make_unique<ferun::bench::BenchUnitScene>(componentScene, world);
        for (brennix::world::Unit* unit : units) {
            world.getUnitManager().getListeners().send(brennix::world::UnitAddedMessage(*unit, world));
            for (const auto& member : unitScene->getUnitGroupManager().get(unit->getID()).getMembers()) {
                members.push_back(member.get());
            }
        }
    }

    ~UnitCrowd() { unitScene.reset(); }

    brennix::world::HeadlessApplication application;
    brennix::world::World world;
    ferun::scene::Scene componentScene{ferun::bench::getVideo().get(), nullptr};
    std::unique_ptr<ferun::bench::BenchUnitScene> unitScene;
    std::vector<brennix::scene::unit::Unit*> members;
};

// A crowd whose scene counts one processor: the process runs on the first of its processors
// while the scene is made, then on all of them again.
std::unique_ptr<UnitCrowd> makeOneThreadCrowd()
{
    cpu_set_t all;
    CPU_ZERO(&all);
    if (sched_getaffinity(0, sizeof(all), &all) != 0) {
        return nullptr;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    if (sched_setaffinity(0, sizeof(one), &one) != 0) {
        return nullptr;
    }
    auto crowd = std::make_unique<UnitCrowd>();
    sched_setaffinity(0, sizeof(all), &all);
    return crowd;
}

// One frame of the scene split where the update queues have been filled: whether it handed
// every member and every squad of the crowd to their queues.
bool updatesEveryMember(UnitCrowd& crowd)
{
    ferun::scene::Scene& scene = crowd.componentScene;
    ferun::core::UpdateQueueManager& queues = scene.getUpdateQueueManager();
    scene.enqueueUpdate();
    const bool every = queues.get("Parallel1").getItemCount() == crowd.members.size()
        && queues.get("Parallel0").getItemCount() == static_cast<std::size_t>(UnitCrowd::squads);
    queues.run(0.016);
    return every;
}

void UnitMembersUpdate2000(benchmark::State& state)
{
    UnitCrowd crowd;
    const std::unique_ptr<UnitCrowd> oneThread = makeOneThreadCrowd();
    if (oneThread == nullptr || oneThread->componentScene.getUpdateQueueManager().getThreadCount() != 1) {
        state.SkipWithError("The one-thread scene could not be made.");
        return;
    }
    if (crowd.members.size() != 5 * UnitCrowd::squads || oneThread->members.size() != crowd.members.size()) {
        state.SkipWithError("The crowd does not have its 2,000 members.");
        return;
    }
    double parallel = 0.0;
    double serial = 0.0;
    double membersOnly = 0.0;
    std::int64_t frames = 0;
    std::int64_t iteration = 0;
    for (auto _ : state) {
        // Every 64th frame, untimed, counts what the queues were given: a squad off the scene's
        // tree, or a member left out, would time less work than the crowd's.
        if (iteration++ % 64 == 0) {
            if (!updatesEveryMember(crowd) || !updatesEveryMember(*oneThread)) {
                state.SkipWithError("A frame did not update all 2,000 members.");
                break;
            }
            continue;
        }
        Clock::time_point start = Clock::now();
        crowd.componentScene.update(0.016);
        parallel += secondsSince(start);
        start = Clock::now();
        oneThread->componentScene.update(0.016);
        serial += secondsSince(start);
        start = Clock::now();
        for (brennix::scene::unit::Unit* member : crowd.members) {
            member->update(0.016);
        }
        membersOnly += secondsSince(start);
        ++frames;
    }
    if (frames == 0) {
        return;
    }
    const auto timed = static_cast<double>(frames);
    state.counters["members"] = static_cast<double>(crowd.members.size());
    state.counters["threads"] = crowd.componentScene.getUpdateQueueManager().getThreadCount();
    state.counters["parallelMs"] = parallel * 1000 / timed;
    state.counters["oneThreadMs"] = serial * 1000 / timed;
    state.counters["membersOnlyMs"] = membersOnly * 1000 / timed;
    state.counters["speedup"] = parallel > 0.0 ? serial / parallel : 0.0;
    state.counters["target"] = 0.6 * ferun::core::CPU::getHardwareConcurrency();
}
BENCHMARK(UnitMembersUpdate2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void UnitMemberStateMachines2000(benchmark::State& state)
{
    UnitCrowd crowd;
    double whole = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (brennix::scene::unit::Unit* member : crowd.members) {
            member->update(0.016);
        }
        whole += secondsSince(start);
        start = Clock::now();
        for (brennix::scene::unit::Unit* member : crowd.members) {
            member->AnimatedModel::update(0.016);
        }
        bare += secondsSince(start);
    }
    state.counters["members"] = static_cast<double>(crowd.members.size());
    state.counters["ratio"] = bare > 0.0 ? whole / bare : 0.0;
}
BENCHMARK(UnitMemberStateMachines2000)->Unit(benchmark::kMillisecond);

} // namespace
