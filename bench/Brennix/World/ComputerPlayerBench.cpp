#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/Agent.h"
#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/City/AcquireTile.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/Move.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/AI/ModifiersScore.h"
#include "Brennix/World/Map/PathParameters.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Unit/ResourceBlocks.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Random.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// What the computer players spend their time on, in a game of four Compact computer players on
// the largest map (128 x 96 tiles) with 400 troopers, and an Oravi computer player that sees the
// whole map:
// - the tile acquisition candidates one building group offers, beside a 16.7 ms frame;
// - the order candidates scored per second on the AI's workers, on one worker and on all, with
//   the rate per worker (the scores only read the world, so the rate should hold per worker);
// - the main thread's path searches when a player's queued moves begin, beside the frame's 6 ms
//   allowance;
// - the whole-map candidates of the gate faction's teleport, deployment and powers, gathered and
//   scored per second;
// - the strategy's valuation of a modifier list (scoreModifiers) per second, with and without a
//   tile.

namespace {

using namespace brennix::world;

const std::filesystem::path computerDataDirectory = BRENNIX_DATA_DIRECTORY;

constexpr std::size_t computerTrooperCount = 400;
constexpr double computerFrameMilliseconds = 1000.0 / 60.0;
constexpr double computerFrameAllowanceMilliseconds = 6.0;

// Scores the candidates it is given as the order agent scores its own, timing the stage from the
// end of the gathering to the end of the last worker's scoring.
class ScoringAgent : public ai::Agent {
public:
    using ai::Agent::Agent;

    void gather() override
    {
        next = 0;
        started = std::chrono::steady_clock::now();
    }
    void process(unsigned) override
    {
        for (;;) {
            const std::size_t index = next.fetch_add(1);
            if (index >= candidates.size()) {
                return;
            }
            ai::OrderAgent::Candidate& candidate = candidates[index];
            seedForItem(index);
            const double factor = ferun::core::Random::getReal(0.999, 1.0);
            const double score = factor * candidate.action->getScore(candidate.target);
            candidate.score = std::isfinite(score) && score > 0.0 ? score : 0.0;
        }
    }
    void finish(unsigned thread) override
    {
        if (thread == 0) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
    }
    void apply() override { ++passes; }

    std::vector<ai::OrderAgent::Candidate> candidates;
    std::atomic<std::size_t> next{0};
    std::chrono::steady_clock::time_point started;
    double seconds = 0.0;
    std::size_t passes = 0;
};

struct ComputerGame {
    ComputerGame() : application(withLocale()), world(application)
    {
        world.addDataDirectory(computerDataDirectory / "World");
        world.computeDataChecksum(1);
        auto& parameters = world.getWorldParameters();
        parameters.getSizes().setActiveByID(static_cast<std::uint32_t>(parameters.getSizes().getOptions().size() - 1));
        parameters.getModifierOptions("turnTimers").setActiveByID(0);
        parameters.seed = 11;
        std::vector<Player*> players;
        for (int index = 0; index < 4; ++index) {
            Player& player =
                *world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get("Alpha")));
            player.setComputer(true);
            player.setHuman(false);
            players.push_back(&player);
        }
        ferun::core::Random::seed(11);
        world.create();
        const UnitType& trooper = world.getUnitTypeManager().get("Alpha/Trooper");
        const std::uint32_t tileCount = world.getTileManager().getWidth() * world.getTileManager().getHeight();
        std::size_t dealt = 0;
        for (std::uint32_t id = 0; id < tileCount && dealt < computerTrooperCount; id += 13) {
            Tile* tile = world.getTileManager().find(id);
            if (tile != nullptr && tile->getLevel() >= 2 && tile->getUnit() == nullptr && tile->getCity() == nullptr) {
                world.getUnitManager().add(std::make_unique<Unit>(trooper, *players[dealt++ % players.size()], *tile, nullptr));
            }
        }
        first = players.front();
        computers = players;

        // Only the benchmark's agent runs in the passes; the world settles before anything is
        // measured.
        std::vector<std::unique_ptr<ai::Agent>> agents;
        agents.push_back(std::make_unique<ScoringAgent>(world.getAI()));
        world.getAI().setAgents(std::move(agents));
        world.getPlayerManager().forEach([](Player& player) { player.setTurnGroup(1); });
        world.getPlayerManager().setCurrentTurnGroup(1);
        settle();
        // The players' income and their cities' radii, as the turn start leaves them.
        world.getPlayerManager().forEach([](Player& player) {
            player.getResources().compute();
            if (player.isComputer()) {
                player.getStrategy().update();
            }
        });
        ai::OrderAgent gatherer(world.getAI());
        gatherer.gather();
        gatherer.process(0);
        orderCandidates = gatherer.getCandidates();

        addGateFaction();
    }

    static std::vector<std::filesystem::path> withLocale()
    {
        ferun::core::Core::setUTF8Locale();
        return {computerDataDirectory};
    }

    // Frames until no pass runs and nothing is left to update.
    void settle()
    {
        for (int frame = 0; frame < 5000 && (world.isBusy() || world.getAI().isRunning()); ++frame) {
            world.getAI().resetPass();
            world.update(1.0 / 60.0);
        }
    }

    std::unique_ptr<action::Action> makeAction(const std::string& xml)
    {
        std::istringstream stream(xml);
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(stream, tree);
        return world.getActionFactory().create(*tree.begin());
    }

    // An Oravi computer player that sees the whole map, with a wayfarer, a deployment of
    // wayfarers and a city of its own to land from.
    void addGateFaction()
    {
        gate = world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get("Oravi")));
        gate->setType(gate->findFaction());
        gate->initializeActions();
        gate->setComputer(true);
        gate->setTurnGroup(1);
        gate->getResources().setInfluence(500.0, false);
        world.getTileManager().forEach([this](Tile& tile) {
            gate->setExplored(tile);
            gate->setVisible(tile);
            ++tiles;
        });
        gate->getStrategy().resizeTileData();
        const UnitType& wayfarer = world.getUnitTypeManager().get("Oravi/Wayfarer");
        const std::uint32_t tileCount = world.getTileManager().getWidth() * world.getTileManager().getHeight();
        for (std::uint32_t id = tileCount / 2; id < tileCount && walker == nullptr; ++id) {
            Tile* tile = world.getTileManager().find(id);
            if (tile != nullptr && tile->getLevel() >= 2 && tile->getUnit() == nullptr && tile->getCity() == nullptr) {
                walker = world.getUnitManager().add(std::make_unique<Unit>(wayfarer, *gate, *tile, nullptr));
                walker->setActionPoints(1.0);
            }
        }
        std::unique_ptr<action::Action> deploy =
            makeAction("<deployUnit unit=\"Oravi/Wayfarer\"><beginTargets><target/></beginTargets></deployUnit>");
        deploy->setActor(gate);
        gate->getActions().add(std::move(deploy));
        gate->getStrategy().update();
        for (action::Action* action : walker->getActions().getActions()) {
            wholeMapActions.push_back(action);
        }
        for (action::Action* action : gate->getActions().getActions()) {
            wholeMapActions.push_back(action);
        }
    }

    HeadlessApplication application;
    World world;
    Player* first = nullptr;
    std::vector<Player*> computers;
    Player* gate = nullptr;
    Unit* walker = nullptr;
    std::vector<ai::OrderAgent::Candidate> orderCandidates;
    std::vector<action::Action*> wholeMapActions;
    std::size_t tiles = 0;
};

ComputerGame& getComputerGame()
{
    static auto* game = new ComputerGame();
    return *game;
}

// Every building group of the Compact players' cities offers its tile acquisitions once; the
// time is per group.
void AcquireTileCandidatesPerGroup(benchmark::State& state)
{
    ComputerGame& game = getComputerGame();
    std::vector<action::Action*> acquisitions;
    std::vector<City*> cities;
    for (const Player* player : game.computers) {
        const std::vector<City*> own = player->getCities();
        cities.insert(cities.end(), own.begin(), own.end());
    }
    for (City* city : cities) {
        // A city grown to a radius of 3, as the players' cities are by the middle of a game.
        resource::get<resource::CityRadius>(resource::block<resource::Resources>(city->getResources())) = 3.0;
        for (BuildingGroup* group : city->getBuildingGroups()) {
            for (action::Action* action : group->getActions().getActions()) {
                if (dynamic_cast<action::AcquireTile*>(action) != nullptr) {
                    acquisitions.push_back(action);
                }
            }
        }
    }
    if (acquisitions.empty()) {
        state.SkipWithError("The player's cities offer no tile acquisition.");
        return;
    }
    ai::OrderAgent agent(game.world.getAI());
    std::size_t offered = 0;
    for (auto _ : state) {
        for (action::Action* acquisition : acquisitions) {
            acquisition->addOrders(agent);
        }
        offered = agent.getCandidates().size();
        agent.reset();
    }
    const double groups = static_cast<double>(acquisitions.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(acquisitions.size()));
    state.counters["groups"] = groups;
    // Seconds per group.
    state.counters["per_group"] = benchmark::Counter(
        groups, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["candidates_per_group"] = static_cast<double>(offered) / groups;
    state.counters["frame_ms"] = computerFrameMilliseconds;
}
BENCHMARK(AcquireTileCandidatesPerGroup)->Unit(benchmark::kMicrosecond);

// One pass of the scoring stage on the AI's workers: 1 worker, or the default count (0).
void OrderCandidatesScored(benchmark::State& state)
{
    ComputerGame& game = getComputerGame();
    World& world = game.world;
    const std::size_t workers =
        state.range(0) == 0 ? ai::AI::getDefaultWorkerCount() : static_cast<std::size_t>(state.range(0));
    // The workers and their pathfinders are the world's: a fresh driver of that size, with the
    // benchmark's agent.
    world.setAIWorkers(workers);
    auto agent = std::make_unique<ScoringAgent>(world.getAI());
    ScoringAgent& scoring = *agent;
    std::vector<std::unique_ptr<ai::Agent>> agents;
    agents.push_back(std::move(agent));
    world.getAI().setAgents(std::move(agents));
    scoring.candidates = game.orderCandidates;
    if (scoring.candidates.empty()) {
        state.SkipWithError("The computer players offer no orders.");
        return;
    }
    for (auto _ : state) {
        const std::size_t passes = scoring.passes;
        for (int frame = 0; frame < 100000 && scoring.passes == passes; ++frame) {
            world.getAI().resetPass();
            world.update(1.0 / 60.0);
        }
        state.SetIterationTime(scoring.seconds);
    }
    const auto candidates = static_cast<double>(scoring.candidates.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scoring.candidates.size()));
    state.counters["workers"] = static_cast<double>(workers);
    state.counters["candidates"] = candidates;
    state.counters["per_worker_per_s"] =
        benchmark::Counter(candidates / static_cast<double>(workers), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(OrderCandidatesScored)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// The search each of the first player's troopers makes on the main thread when its queued move
// to a tile twelve columns on begins (stopping at zones of control, no turn limit).
void QueuedMovePathSearches(benchmark::State& state)
{
    ComputerGame& game = getComputerGame();
    World& world = game.world;
    std::vector<PathParameters> searches;
    const std::uint32_t width = world.getTileManager().getWidth();
    for (Unit* unit : game.first->getUnits()) {
        const action::Action* move = unit->getActions().getMove();
        const Tile& from = unit->getTile();
        const std::uint32_t column = from.getID() % width;
        Tile* goal = column + 12 < width ? world.getTileManager().find(from.getID() + 12) : nullptr;
        if (move == nullptr || goal == nullptr || goal->getLevel() < 2 || goal->getUnit() != nullptr) {
            continue;
        }
        PathParameters parameters(&unit->getTile(), goal, unit);
        parameters.action = move;
        parameters.stopAtZoneOfControl = true;
        parameters.maxTurns = PathParameters::noLimit;
        parameters.maxSteps = PathParameters::noLimit;
        searches.push_back(parameters);
    }
    if (searches.empty()) {
        state.SkipWithError("No trooper has a move to queue.");
        return;
    }
    std::size_t nodes = 0;
    for (auto _ : state) {
        for (const PathParameters& parameters : searches) {
            nodes += world.getPathfinder().findPath(parameters).nodes.size();
        }
    }
    benchmark::DoNotOptimize(nodes);
    state.counters["moves_per_frame"] = static_cast<double>(searches.size());
    state.counters["frame_allowance_ms"] = computerFrameAllowanceMilliseconds;
}
BENCHMARK(QueuedMovePathSearches)->Unit(benchmark::kMillisecond);

// The gate faction's wayfarer (teleport, gate travel, landing) and its powers (deployment,
// redoubt, subversion, map editing) offer every target on the map; each candidate is scored.
void WholeMapCandidatesScored(benchmark::State& state)
{
    ComputerGame& game = getComputerGame();
    ai::OrderAgent agent(game.world.getAI());
    std::size_t scored = 0;
    double total = 0.0;
    for (auto _ : state) {
        for (action::Action* action : game.wholeMapActions) {
            if (ai::OrderAgent::isOffered(*action)) {
                action->addOrders(agent);
            }
        }
        for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
            total += candidate.action->getScore(candidate.target);
        }
        scored = agent.getCandidates().size();
        agent.reset();
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scored));
    state.counters["candidates"] = static_cast<double>(scored);
    state.counters["tiles"] = static_cast<double>(game.tiles);
    state.counters["frame_ms"] = computerFrameMilliseconds;
}
BENCHMARK(WholeMapCandidatesScored)->Unit(benchmark::kMillisecond);

// A headquarters' strategy modifiers valued by a computer player's strategy; with 1, the tile's
// yield multipliers first.
void ScoreModifiersCalls(benchmark::State& state)
{
    ComputerGame& game = getComputerGame();
    const Modifiers& modifiers =
        game.world.getBuildingTypeManager().get("Alpha/Headquarters").getStrategyModifiers();
    const Tile* tile = state.range(0) == 0 ? nullptr : &game.walker->getTile();
    const ai::PlayerStrategy& strategy = game.first->getStrategy();
    double total = 0.0;
    for (auto _ : state) {
        total += ai::scoreModifiers(strategy, modifiers, tile).score;
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ScoreModifiersCalls)->Arg(0)->Arg(1);

} // namespace
