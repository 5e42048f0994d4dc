#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Sleep.h"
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
#include "Ferun/Core/Core.h"
#include "Support/Timing.h"
#include "Support/WorldData.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Loading action prototypes as the type loaders do (factory, definition reader, registration
// under the type manager's lock) on one thread and on every hardware thread, and the use test an
// order agent asks of every action of every actor each turn.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;
using ferun::bench::withLocale;

constexpr int elementCount = 3000;

// One "actions" element per owner, the 3,000 elements spread over them: a charged, levelled
// sleep with a cost and a shared cooldown, as an ability definition reads.
std::vector<boost::property_tree::ptree> makeOwners(int owners)
{
    std::vector<boost::property_tree::ptree> trees;
    for (int owner = 0; owner < owners; ++owner) {
        std::ostringstream xml;
        xml << "<actions>";
        for (int index = owner; index < elementCount; index += owners) {
            xml << "<sleep name=\"Rest" << index << "\" charges=\"2\" cooldown=\"3\" rankMax=\"2\">"
                << "<modifiers><modifier><effects><oreCost base=\"10\"/></effects></modifier></modifiers>"
                << "<sharedCooldowns><action name=\"Rest" << index + 1 << "\"/></sharedCooldowns></sleep>";
        }
        xml << "</actions>";
        std::istringstream stream(xml.str());
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(stream, tree);
        trees.push_back(std::move(tree));
    }
    return trees;
}

class WorldFixture {
public:
    WorldFixture() : application(withLocale()), world(application)
    {
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
    }

    HeadlessApplication application;
    World world;
};

// Each owner's list on a thread of its own, as the type managers load their types on the pool.
void load(World& world, const std::vector<boost::property_tree::ptree>& owners, int round, unsigned threads)
{
    std::vector<std::unique_ptr<action::Actions>> lists;
    for (std::size_t owner = 0; owner < owners.size(); ++owner) {
        lists.push_back(std::make_unique<action::Actions>(world));
    }
    const auto work = [&](std::size_t first) {
        for (std::size_t owner = first; owner < owners.size(); owner += threads) {
            lists[owner]->loadFromNode(*owners[owner].begin(),
                                       "Bench/" + std::to_string(round) + "/" + std::to_string(owner));
        }
    };
    std::vector<std::thread> workers;
    for (unsigned thread = 1; thread < threads; ++thread) {
        workers.emplace_back(work, thread);
    }
    work(0);
    for (std::thread& worker : workers) {
        worker.join();
    }
}

void ActionPrototypeLoad(benchmark::State& state)
{
    WorldFixture fixture;
    const unsigned threads =
        state.range(0) == 0 ? std::max(1u, std::thread::hardware_concurrency()) : static_cast<unsigned>(state.range(0));
    const std::vector<boost::property_tree::ptree> owners = makeOwners(static_cast<int>(std::max(threads, 8u)));
    int round = 0;
    for (auto _ : state) {
        load(fixture.world, owners, round++, threads);
    }
    state.counters["threads"] = threads;
    state.SetItemsProcessed(state.iterations() * elementCount);
    // The whole load beside the factory and the definition reader alone (no registration).
    int referenceRound = 0;
    state.counters["ratioToUnregistered"] = ferun::bench::interleavedRatio(
        [&] { load(fixture.world, owners, round++, 1); },
        [&] {
            ++referenceRound;
            for (const boost::property_tree::ptree& owner : owners) {
                for (const auto& child : owner.begin()->second) {
                    benchmark::DoNotOptimize(fixture.world.getActionFactory().create(child));
                }
            }
        },
        2, 1);
}
BENCHMARK(ActionPrototypeLoad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// isUsable of a unit's own action, beside a plain test of its charges and cooldown.
void ActionIsUsable(benchmark::State& state)
{
    WorldFixture fixture;
    World& world = fixture.world;
    Player* player = world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get("Alpha")));
    // A unit in play, made as the game makes one: on its tile, with its type's actions.
    Tile& tile = *world.getTileManager().add(std::make_unique<Tile>(world));
    Unit* unit = world.getUnitManager().add(
        std::make_unique<Unit>(world.getUnitTypeManager().get("Alpha/Trooper"), *player, tile, nullptr));
    world.setLive(true);
    if (unit->getActions().getActions().empty()) {
        state.SkipWithError("The trooper has no actions.");
        return;
    }
    const action::Action& action = *unit->getActions().getActions().front();
    for (auto _ : state) {
        benchmark::DoNotOptimize(action.isUsable());
    }
    state.counters["ratioToExhaustedTest"] = ferun::bench::interleavedRatio(
        [&action] { benchmark::DoNotOptimize(action.isUsable()); },
        [&action] { benchmark::DoNotOptimize(!action.isExhausted()); });
}
BENCHMARK(ActionIsUsable);

} // namespace
