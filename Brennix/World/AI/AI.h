#pragma once

#include "Brennix/World/City/ComputerPlayers.h"
#include "Ferun/Core/Barrier.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace brennix::world {
class Pathfinder;
class World;
} // namespace brennix::world

namespace brennix::world::ai {

class Agent;

// Drives the computer players. In a turn group of computer players only, it runs five passes;
// in each, its agents look at the world on a group of worker threads while the world stands
// still (the world's update returns early while a pass runs), and their decisions are applied
// on the main thread once every worker is done. After the fifth pass the group's players end
// their turn. Each worker has a pathfinder of its own.
class AI final : public ComputerPlayers {
public:
    static constexpr std::uint32_t passCount = 5;

    // One worker per hardware thread but the main thread's, at least one.
    static std::size_t getDefaultWorkerCount();

    // Starts the workers (idle until a pass begins) and makes the agents, in the order every
    // pass runs them: level-ups, items, orders, research.
    explicit AI(World& world, std::size_t workers = getDefaultWorkerCount());
    // Waits for a running pass, then stops and joins the workers.
    ~AI() override;

    // Once per frame on the main thread. A pass that has ended is applied; otherwise, in a
    // computer group with an idle world and a real time step, the next pass starts, or after
    // the last pass the group's players end their turn. An exception an agent raised on a
    // worker is rethrown here, nested in one that names the pass.
    void update(double timeStep) override;
    // The pathfinders and the players' strategy records for the map now loaded.
    void initialize() override;
    // Waits for a running pass and forgets it; the agents forget what they gathered.
    void clear() override;
    // A new turn group starts from the first pass.
    void resetPass() override { pass = 0; }

    // The calling worker's pathfinder; asserts "threadID < pathfinders.size()" elsewhere.
    Pathfinder& getPathfinder() const;
    // The index of the calling worker, -1 on any other thread.
    static int getThreadID();
    Pathfinder* findWorkerPathfinder() const override;

    bool isRunning() const override { return running; }
    std::uint32_t getPass() const { return pass; }
    // From the start of the last pass applied to the end of its apply, on the main thread: what
    // the computer players' thinking held the world up for, without the frames around it.
    std::chrono::steady_clock::duration getLastPassDuration() const { return lastPassDuration; }
    std::size_t getWorkerCount() const { return threads.size(); }
    World& getWorld() const { return world; }

    // The agents every pass runs, in order (replaced only between passes).
    const std::vector<std::unique_ptr<Agent>>& getAgents() const { return agents; }
    void setAgents(std::vector<std::unique_ptr<Agent>> next);

private:
    void workerMain(unsigned index);
    // Runs one stage of an agent on a worker, keeping its exception for the main thread: the
    // worker still meets the others at every barrier, so a failure never deadlocks a pass.
    template <typename Step>
    void runStage(Step&& step);
    void waitForPass();

    World& world;
    std::vector<std::unique_ptr<Agent>> agents;
    std::vector<std::unique_ptr<Pathfinder>> pathfinders;
    // Within a pass the workers meet many times in a few milliseconds: they watch the barrier
    // briefly before sleeping. Between passes they sleep at once.
    ferun::core::Barrier passBarrier;
    ferun::core::Barrier startBarrier;
    // The passes whose first agents the first worker has gathered.
    std::atomic<std::uint64_t> gatheredPasses{0};
    std::vector<std::thread> threads;
    std::uint32_t pass = 0;
    bool running = false;
    std::chrono::steady_clock::time_point passStart;
    std::chrono::steady_clock::duration lastPassDuration{};
    std::mutex finishedMutex;
    std::size_t finished = 0;
    // The first exception of the running pass, guarded by finishedMutex.
    std::exception_ptr failure;
    std::mutex quitMutex;
    bool quit = false;
};

} // namespace brennix::world::ai
