#pragma once

#include <cstdint>

namespace brennix::world {
class World;
}

namespace brennix::world::ai {

class AI;

// One kind of decision of the computer players, taken once per pass in stages: gather (worker
// 0), process (every worker), finish (every worker), then apply and reset on the main thread.
// The workers only read the world; every change is made in apply. Gathering may overlap the
// previous agent's finishing on the other workers: it reads only the world and the agent's own
// state, never what another agent works out.
//
// By default an agent's process starts once the agent before it has finished on every worker,
// and its finish once every worker has processed. An agent that reads nothing the agent before it
// works out may say so: it is then gathered together with that agent and each worker processes it
// as soon as its own part of that agent is done. An agent whose finish needs no other worker's
// processing may say that as well: each worker then finishes it right after processing it.
class Agent {
public:
    explicit Agent(AI& ai) : ai(ai) {}
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;
    virtual ~Agent() = default;

    virtual void gather() {}
    virtual void process(unsigned thread) = 0;
    virtual void apply() {}
    virtual void finish(unsigned thread) { static_cast<void>(thread); }
    // After apply, and when the world is cleared: forgets what the pass gathered.
    virtual void reset() {}
    // Whether process must wait until the agent before this one has finished on every worker.
    virtual bool waitsForEarlierAgent() const { return true; }
    // Whether finish must wait until every worker has processed.
    virtual bool finishWaitsForProcessing() const { return true; }

    AI& getAI() const { return ai; }
    World& getWorld() const;

    // A well-mixed 64-bit value from a counter, so that neighbouring counters give unrelated
    // seeds.
    static std::uint64_t mixSeed(std::uint64_t value);
    // The seed of the pass under way for this agent: the game's seed, the turn, the turn group,
    // the pass and the agent's place in the driver's list.
    std::uint64_t getPassSeed() const;
    // Seeds the calling worker's random engine for one item of the pass (its place in what the
    // agent gathered), so the draws do not depend on which worker takes the item.
    void seedForItem(std::uint64_t item) const;

    // While a worker scores one item of a pass, the draws its score asks for come from a stream
    // of the item's own, the mix of the item's seed and a count: they do not depend on which
    // worker takes the item, and no engine is seeded per item. Outside such a scoring they come
    // from the thread's engine.
    static void beginScoring(std::uint64_t itemSeed);
    static void endScoring();
    // A uniform integer in [0, count) for the score under way; count is at least 1.
    static std::uint32_t drawForScore(std::uint32_t count);

private:
    AI& ai;
};

} // namespace brennix::world::ai
