#include "Brennix/World/AI/AI.h"

#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/ScoreDraws.h"
#include "Brennix/World/AI/Agent.h"
#include "Brennix/World/AI/ClaimItemAgent.h"
#include "Brennix/World/AI/LevelUpAgent.h"
#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/AI/ResearchAgent.h"
#include "Brennix/World/AI/StrategyAgent.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace brennix::world::ai {

namespace {

thread_local int threadID = -1;

} // namespace

World& Agent::getWorld() const { return ai.getWorld(); }

std::uint64_t Agent::mixSeed(std::uint64_t value) { return action::ScoreDraws::mix(value); }

std::uint64_t Agent::getPassSeed() const
{
    const World& world = getWorld();
    const parameter::WorldParameters& parameters = world.getWorldParameters();
    const std::vector<std::unique_ptr<Agent>>& agents = ai.getAgents();
    const auto place = std::find_if(agents.begin(), agents.end(),
                                    [this](const std::unique_ptr<Agent>& agent) { return agent.get() == this; });
    const auto index = static_cast<std::uint64_t>(place - agents.begin());
    return mixSeed(mixSeed(mixSeed(mixSeed(parameters.getSeed()) ^ parameters.getTurn()) ^
                           static_cast<std::uint32_t>(world.getPlayerManager().getCurrentTurnGroup())) ^
                   ai.getPass()) ^
           (index << 32U);
}

void Agent::seedForItem(std::uint64_t item) const
{
    ferun::core::Random::seed(static_cast<std::uint32_t>(mixSeed(getPassSeed() + item)));
}

void Agent::beginScoring(std::uint64_t itemSeed) { action::ScoreDraws::begin(itemSeed); }

void Agent::endScoring() { action::ScoreDraws::end(); }

std::uint32_t Agent::drawForScore(std::uint32_t count) { return action::ScoreDraws::draw(count); }

std::size_t AI::getDefaultWorkerCount()
{
    const unsigned hardware = ferun::core::CPU::getHardwareConcurrency();
    return hardware > 1 ? hardware - 1 : 1;
}

AI::AI(World& world, std::size_t workers)
    : world(world), passBarrier(std::max<std::size_t>(workers, 1), std::chrono::microseconds(100)), startBarrier(std::max<std::size_t>(workers, 1) + 1)
{
    const std::size_t count = std::max<std::size_t>(workers, 1);
    for (std::size_t index = 0; index < count; ++index) {
        pathfinders.push_back(std::make_unique<Pathfinder>(world));
    }
    agents.push_back(std::make_unique<StrategyAgent>(*this));
    agents.push_back(std::make_unique<LevelUpAgent>(*this));
    agents.push_back(std::make_unique<ClaimItemAgent>(*this));
    agents.push_back(std::make_unique<OrderAgent>(*this));
    agents.push_back(std::make_unique<ResearchAgent>(*this));
    try {
        for (std::size_t index = 0; index < count; ++index) {
            threads.emplace_back(&AI::workerMain, this, static_cast<unsigned>(index));
        }
    } catch (...) {
        // The workers that started are waiting for a pass: let them go before the error leaves.
        {
            std::lock_guard<std::mutex> lock(quitMutex);
            quit = true;
        }
        startBarrier.release();
        passBarrier.release();
        for (std::thread& thread : threads) {
            thread.join();
        }
        throw;
    }
}

AI::~AI()
{
    waitForPass();
    {
        std::lock_guard<std::mutex> lock(quitMutex);
        quit = true;
    }
    startBarrier.release();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

int AI::getThreadID() { return threadID; }

Pathfinder* AI::findWorkerPathfinder() const { return threadID >= 0 ? &getPathfinder() : nullptr; }

Pathfinder& AI::getPathfinder() const
{
    FERUN_ASSERT(threadID >= 0 && static_cast<std::size_t>(threadID) < pathfinders.size());
    return *pathfinders[static_cast<std::size_t>(threadID)];
}

void AI::setAgents(std::vector<std::unique_ptr<Agent>> next)
{
    FERUN_ASSERT(!running);
    agents = std::move(next);
}

template <typename Step>
void AI::runStage(Step&& step)
{
    try {
        step();
    } catch (...) {
        std::lock_guard<std::mutex> lock(finishedMutex);
        if (failure == nullptr) {
            failure = std::current_exception();
        }
    }
}

void AI::workerMain(unsigned index)
{
    threadID = static_cast<int>(index);
    // The passes this worker has started; the first worker counts those it has gathered for.
    std::uint64_t started = 0;
    for (;;) {
        startBarrier.wait();
        ++started;
        {
            std::lock_guard<std::mutex> lock(quitMutex);
            if (quit) {
                return;
            }
        }
        // Each worker starts the pass from a seed of the game, the turn, the group, the pass and
        // its own index: a game played with one worker replays draw for draw.
        const parameter::WorldParameters& parameters = world.getWorldParameters();
        ferun::core::Random::seed(static_cast<std::uint32_t>(
            parameters.getSeed() * 2654435761U + parameters.getTurn() * 40503U +
            static_cast<std::uint32_t>(world.getPlayerManager().getCurrentTurnGroup()) * 977U + pass * 131U + index));
        // Within a pass every agent's gathering is complete before its items are processed,
        // every worker has processed before any finishes, and every worker has finished before
        // the next agent's items are processed, unless the agents say they need not wait (see
        // Agent). Gathering reads only the world and the agent's own state, so the first worker
        // gathers the next agents as soon as it has processed the previous one, before it
        // finishes that one (a finish may wait for the other workers' last items) and while the
        // others may still be processing; an agent that need not wait for the one before it is
        // gathered with it. The agents' order of gathering, of applying and of each worker's
        // stages never changes. The first agents of a pass wait for nothing but their gathering,
        // so a worker that wakes late for the pass holds up nobody.
        const auto groupEnd = [this](std::size_t first) {
            std::size_t last = first + 1;
            while (last < agents.size() && !agents[last]->waitsForEarlierAgent()) {
                ++last;
            }
            return last;
        };
        const auto gather = [this](std::size_t first, std::size_t last) {
            for (std::size_t gathered = first; gathered < last; ++gathered) {
                runStage([&agent = agents[gathered]] { agent->gather(); });
            }
        };
        for (std::size_t first = 0; first < agents.size();) {
            const std::size_t last = groupEnd(first);
            if (first != 0) {
                passBarrier.wait();
            } else if (index == 0) {
                gather(first, last);
                gatheredPasses.store(started, std::memory_order_release);
                gatheredPasses.notify_all();
            } else {
                for (std::uint64_t seen = gatheredPasses.load(std::memory_order_acquire); seen != started;
                     seen = gatheredPasses.load(std::memory_order_acquire)) {
                    gatheredPasses.wait(seen, std::memory_order_acquire);
                }
            }
            for (; first < last; ++first) {
                const std::unique_ptr<Agent>& agent = agents[first];
                runStage([&agent, index] { agent->process(index); });
                if (index == 0 && first + 1 == last && last < agents.size()) {
                    gather(last, groupEnd(last));
                }
                if (agent->finishWaitsForProcessing()) {
                    passBarrier.wait();
                }
                runStage([&agent, index] { agent->finish(index); });
            }
        }
        std::lock_guard<std::mutex> lock(finishedMutex);
        ++finished;
    }
}

void AI::update(double timeStep)
{
    if (running) {
        std::exception_ptr failed;
        {
            std::lock_guard<std::mutex> lock(finishedMutex);
            if (finished < threads.size()) {
                return;
            }
            failed = std::exchange(failure, nullptr);
        }
        running = false;
        finished = 0;
        const std::uint32_t done = pass++;
        if (failed != nullptr) {
            for (const std::unique_ptr<Agent>& agent : agents) {
                agent->reset();
            }
            try {
                std::rethrow_exception(failed);
            } catch (...) {
                FERUN_THROW("The computer players' pass " + std::to_string(done) + " failed.");
            }
        }
        ferun::core::logger.log("Processed AI pass " + std::to_string(done) + ".");
        for (const std::unique_ptr<Agent>& agent : agents) {
            agent->apply();
            agent->reset();
        }
        lastPassDuration = std::chrono::steady_clock::now() - passStart;
        return;
    }
    // A group whose players have all ended their turn has nothing left to decide.
    PlayerManager& players = world.getPlayerManager();
    if (players.getCurrentTurnGroup() % 2 == 0 || players.isTurnGroupDone() || world.isBusy() || !(timeStep != 0.0)) {
        return;
    }
    if (pass >= passCount) {
        players.setCurrentGroupTurnEnded(true);
        return;
    }
    running = true;
    passStart = std::chrono::steady_clock::now();
    ferun::core::logger.log("Processing AI pass " + std::to_string(pass) + " ...");
    startBarrier.wait();
}

void AI::initialize()
{
    for (const std::unique_ptr<Pathfinder>& pathfinder : pathfinders) {
        pathfinder->initialize();
    }
    world.getPlayerManager().forEach([](Player& player) { player.getStrategy().resizeTileData(); });
}

void AI::waitForPass()
{
    while (running) {
        {
            std::lock_guard<std::mutex> lock(finishedMutex);
            if (finished == threads.size()) {
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void AI::clear()
{
    waitForPass();
    running = false;
    pass = 0;
    {
        std::lock_guard<std::mutex> lock(finishedMutex);
        finished = 0;
        failure = nullptr;
    }
    for (const std::unique_ptr<Agent>& agent : agents) {
        agent->reset();
    }
}

} // namespace brennix::world::ai
