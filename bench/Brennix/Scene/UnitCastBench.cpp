#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Scene/Scene.h"

#include "Brennix/World/Support/TestWorld.h"
#include "Support/BenchUnitScene.h"
#include "Support/BenchVideo.h"
#include "Support/TempDirectory.h"
#include "Support/Timing.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// 200 squads of five of the game's Alpha troopers, each on its own tile of a 20 by 10 map, whose
// members all begin a cast of the same untimed blessing on their own tile in one frame: the cast
// state plays the action's clip, and each squad's first acting member hands the scene one cast
// effect, which puts its particle system on the five members of its squad on the one-thread
// queue. "castMs" is the component scene's update of that frame and of the next (the effects are
// made during the first, so they do their work in the second), beside "plainMs", the same two
// frames after every member began the plain state of the same action; "ratio" is the one over the
// other, "members" the members updated, "systems" the particle systems the casts put on them in
// one round and "castSecondFrameMs" the part of "castMs" in the second frame. Between rounds,
// untimed, the scene runs until every state and every particle system is over.

namespace {

using ferun::bench::Clock;
using ferun::bench::dataDirectory;
using ferun::bench::secondsSince;

class CastingCrowd {
public:
    static constexpr int columns = 20;
    static constexpr int rows = 10;
    static constexpr int squads = columns * rows;

    CastingCrowd() : application(ferun::bench::withLocale()), world(application)
    {
        ferun::bench::loadUnitData();
        std::filesystem::create_directories(blueprints / "Effects");
        // The blessing shows as the game's healing light and its rising motes, updated on a
        // parallel queue as the game's drifting systems are; without a render queue of its own:
        // the bench video has none of the game's.
        std::ofstream(blueprints / "Effects" / "Command.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            << R"(<simpleParticleSystem material="Particles/Heal" particleAlignment="MiddleCenter" )"
            << R"(particleOrientation="Billboarded"><updateQueues><updateQueue>Parallel0</updateQueue>)"
            << R"(</updateQueues><affectors><colorAffector><colors>)"
            << R"(<color progress="0" value="0.6 1 0.7 0"/><color progress="0.2" value="0.6 1 0.7 1"/>)"
            << R"(<color progress="1" value="0.6 1 0.7 0"/></colors></colorAffector></affectors>)"
            << "</simpleParticleSystem>\n";
        std::filesystem::copy_file(dataDirectory / "Scene" / "Blueprints" / "Effects" / "HealBallsEmitter.xml",
                                   blueprints / "Effects" / "CommandEmitter.xml");
        componentScene.getBlueprintManager().addDirectory(blueprints.getPath());
        componentScene.getBlueprintManager().loadUnloaded(1);

        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        brennix::world::Player& player = *world.getPlayerManager().add(
            std::make_unique<brennix::world::Player>(world, &world.getFactionManager().get("Alpha", false)));
        world.setLive(true);
        // A blessing with the troopers' melee clip, untimed: no idle wait comes before it.
        const auto tree = brennix::test::parseXML(R"(<command durationInSeconds="0"><model>)"
                                                  R"(<action animation="Units/Melee" sound="Units/Attack"/>)"
                                                  R"(</model></command>)");
        const std::unique_ptr<brennix::world::action::Action> blessing = world.getActionFactory().create(*tree.begin());
        const auto& trooper = world.getUnitTypeManager().get("Alpha/Trooper", false);
        // A map of one squad a tile, so that each group hangs in the scene by the tile it stands on.
        const auto sizes = brennix::test::parseXML("<sizes><option dimension=\"" + std::to_string(columns) + " "
                                                   + std::to_string(rows) + "\" recommendedPlayers=\"2\"/></sizes>");
        world.getWorldParameters().getSizes().deserializeNode(*sizes.begin());
        world.getWorldParameters().getSizes().setActiveByID(0);
        std::vector<brennix::world::Unit*> units;
        for (int index = 0; index < squads; ++index) {
            brennix::world::Tile& tile = *world.getTileManager().add(std::make_unique<brennix::world::Tile>(world));
            tile.setPosition(ferun::core::Vector(static_cast<float>(index % columns),
                                                 static_cast<float>(index / columns), 0.0f, 1.0f));
            brennix::world::Unit& unit =
                *world.getUnitManager().add(std::make_unique<brennix::world::Unit>(world, &trooper, &player));
            unit.setHitpoints(unit.getHitpointsMax());
            unit.setTile(&tile);
            tile.setUnit(&unit);
            brennix::world::action::Action& cast = brennix::test::adoptAction(unit, *blessing);
            unit.setOrder(brennix::world::Order(cast, &tile));
            cast.addAffectedTile(tile);
            units.push_back(&unit);
        }
        unitScene = std::make_unique<ferun::bench::BenchUnitScene>(componentScene, world);
        for (brennix::world::Unit* unit : units) {
            world.getUnitManager().getListeners().send(brennix::world::UnitAddedMessage(*unit, world));
            brennix::scene::unit::UnitGroup& group = unitScene->getUnitGroupManager().get(unit->getID());
            groups.push_back(&group);
            for (const auto& member : group.getMembers()) {
                members.push_back(member.get());
            }
        }
        settled = settle();
    }

    ~CastingCrowd() { unitScene.reset(); }

    // Every squad's order refreshed: its members' machines emptied and given the untimed cast
    // through its handler (no idle wait first, so that every member begins it in the next frame),
    // and the squads' first acting members picked afresh. For the reference each member's queue is
    // then the plain state of the same action instead.
    void begin(bool cast) const
    {
        for (brennix::scene::unit::UnitGroup* group : groups) {
            group->refreshOrder();
            if (cast) {
                continue;
            }
            for (const auto& member : group->getMembers()) {
                brennix::scene::unit::state::StateMachine& machine = member->getStateMachine();
                machine.reset();
                machine.pushActionState();
            }
        }
    }

    // Frames until no state runs or waits and the deletion list is empty: the particle systems
    // are gone. False when that takes longer than 100 seconds of the scene's time.
    bool settle()
    {
        for (int frame = 0; frame < 400; ++frame) {
            bool busy = componentScene.getDeletionQueueSize() > 0;
            for (const brennix::scene::unit::Unit* member : members) {
                busy = busy || member->getStateMachine().getState() != nullptr
                       || !member->getStateMachine().getQueue().empty();
            }
            if (!busy) {
                return true;
            }
            componentScene.update(0.25);
        }
        return false;
    }

    std::size_t countChildren() const
    {
        std::size_t children = 0;
        for (const brennix::scene::unit::Unit* member : members) {
            children += member->getChildren().size();
        }
        return children;
    }

    ferun::test::TempDirectory blueprints;
    brennix::world::HeadlessApplication application;
    brennix::world::World world;
    ferun::scene::Scene componentScene{ferun::bench::getVideo().get(), nullptr};
    std::unique_ptr<ferun::bench::BenchUnitScene> unitScene;
    std::vector<brennix::scene::unit::UnitGroup*> groups;
    std::vector<brennix::scene::unit::Unit*> members;
    bool settled = false;
};

// The two frames after every member began its state, timed: the first's seconds, the second's.
struct Frames {
    double first = 0.0;
    double second = 0.0;
};

Frames timeFrames(CastingCrowd& crowd)
{
    Frames frames;
    Clock::time_point start = Clock::now();
    crowd.componentScene.update(0.016);
    frames.first = secondsSince(start);
    start = Clock::now();
    crowd.componentScene.update(0.016);
    frames.second = secondsSince(start);
    return frames;
}

void UnitCasts200(benchmark::State& state)
{
    CastingCrowd crowd;
    double cast = 0.0;
    double plain = 0.0;
    double effects = 0.0;
    std::size_t systems = 0;
    for (auto _ : state) {
        if (!crowd.settled) {
            state.SkipWithError("The crowd's states or particle systems did not end.");
            break;
        }
        crowd.begin(true);
        const std::size_t before = crowd.countChildren();
        const Frames castFrames = timeFrames(crowd);
        systems += crowd.countChildren() - before;
        crowd.settled = crowd.settle();
        crowd.begin(false);
        const Frames plainFrames = timeFrames(crowd);
        crowd.settled = crowd.settled && crowd.settle();
        const double castSeconds = castFrames.first + castFrames.second;
        const double plainSeconds = plainFrames.first + plainFrames.second;
        cast += castSeconds;
        effects += castFrames.second;
        plain += plainSeconds;
        state.SetIterationTime(castSeconds + plainSeconds);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["members"] = static_cast<double>(crowd.members.size());
    state.counters["systems"] = static_cast<double>(systems) / rounds;
    state.counters["castMs"] = cast * 1000 / rounds;
    state.counters["castSecondFrameMs"] = effects * 1000 / rounds;
    state.counters["plainMs"] = plain * 1000 / rounds;
    state.counters["ratio"] = plain > 0.0 ? cast / plain : 0.0;
}
BENCHMARK(UnitCasts200)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
