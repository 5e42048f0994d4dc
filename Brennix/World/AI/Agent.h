#pragma once

namespace brennix::world {
class World;
}

namespace brennix::world::ai {

class AI;

// One kind of decision of the computer players, taken once per pass in stages: gather (worker
// 0), process (every worker), finish (every worker), then apply and reset on the main thread.
// The workers only read the world; every change is made in apply.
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

    AI& getAI() const { return ai; }
    World& getWorld() const;

private:
    AI& ai;
};

} // namespace brennix::world::ai
