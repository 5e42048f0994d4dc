#include "Ferun/Core/StateMachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using ferun::core::State;
using ferun::core::StateMachine;

namespace {

using Steps = std::vector<std::string>;

// Records every call as "<name>.<call>"; update shares with three decimals.
class Step : public State {
public:
    Step(StateMachine& machine, Steps& journal, std::string name, double duration)
        : machine(machine), journal(journal), name(std::move(name)), duration(duration)
    {
    }
    ~Step() override { journal.push_back(name + ".destroyed"); }

    void begin() override
    {
        journal.push_back(name + ".begin");
        if (duration != 0.0) {
            machine.setDuration(duration);
        }
    }
    void end() override { journal.push_back(name + ".end"); }
    void onQueued() override { journal.push_back(name + ".queued"); }
    void update(double timeStep) override
    {
        char share[32];
        std::snprintf(share, sizeof(share), "%.3f", timeStep);
        journal.push_back(name + ".update(" + share + ")");
        if (onUpdate) {
            onUpdate();
        }
    }

    StateMachine& machine;
    Steps& journal;
    std::string name;
    double duration;
    std::function<void()> onUpdate;
};

class StateMachineTest : public testing::Test {
protected:
    Step& queue(const std::string& name, double duration)
    {
        auto step = std::make_unique<Step>(machine, journal, name, duration);
        Step& result = *step;
        machine.addState(std::move(step));
        return result;
    }

    Steps take()
    {
        Steps result;
        result.swap(journal);
        return result;
    }

    Steps journal;
    StateMachine machine;
};

TEST_F(StateMachineTest, OneUpdateRunsSeveralTimedStatesAndDropsTheRest)
{
    machine.update(1.0); // idle: nothing happens
    queue("A", 0.3);
    queue("B", 0.5);
    EXPECT_EQ(take(), (Steps{"A.queued", "B.queued"})); // queued, not begun
    machine.update(1.0);
    EXPECT_EQ(take(), (Steps{"A.begin", "A.update(0.300)", "A.end", "A.destroyed", "B.begin", "B.update(0.500)",
                          "B.end", "B.destroyed"}));
    EXPECT_TRUE(machine.isIdle());
}

TEST_F(StateMachineTest, TimeSplitsAcrossTheEndOfAState)
{
    queue("A", 1.0);
    queue("Rest", -1.0); // never ended by the machine
    machine.update(0.4);
    machine.update(0.4);
    EXPECT_EQ(take(), (Steps{"A.queued", "Rest.queued", "A.begin", "A.update(0.400)", "A.update(0.400)"}));
    machine.update(0.4);
    EXPECT_EQ(take(), (Steps{"A.update(0.200)", "A.end", "A.destroyed", "Rest.begin", "Rest.update(0.200)"}));
    machine.update(5.0);
    queue("Waiting", 1.0);
    machine.update(5.0);
    EXPECT_EQ(take(), (Steps{"Rest.update(5.000)", "Waiting.queued", "Rest.update(5.000)"}));
    EXPECT_EQ(machine.getElapsedTime(), 10.2);
}

TEST_F(StateMachineTest, UntimedStateLastsUntilAnotherIsQueued)
{
    queue("Idle", 0.0);
    machine.update(1.0);
    machine.update(2.0);
    queue("Next", 0.5);
    EXPECT_EQ(take(), (Steps{"Idle.queued", "Idle.begin", "Idle.update(1.000)", "Idle.update(2.000)", "Next.queued"}));
    // Ended before any time is applied.
    machine.update(0.25);
    EXPECT_EQ(take(), (Steps{"Idle.end", "Idle.destroyed", "Next.begin", "Next.update(0.250)"}));
}

TEST_F(StateMachineTest, AStateThatShortensItselfEndsInTheSameUpdate)
{
    Step& a = queue("A", 10.0);
    queue("B", 1.0);
    machine.update(1.0);
    a.onUpdate = [&] { machine.setDuration(1.5); };
    machine.update(1.0); // elapsed 2.0 is past the new duration: the leftover stays with this state
    EXPECT_EQ(take(), (Steps{"A.queued", "B.queued", "A.begin", "A.update(1.000)", "A.update(1.000)", "A.end",
                          "A.destroyed", "B.begin", "B.update(0.000)"}));
}

TEST_F(StateMachineTest, DestructionCallsNoEndAndNoBegin)
{
    {
        StateMachine local;
        local.addState(std::make_unique<Step>(local, journal, "Current", 5.0));
        local.addState(std::make_unique<Step>(local, journal, "Queued", 5.0));
        local.addState(nullptr); // a null state is allowed and skipped
        local.update(1.0);
    }
    EXPECT_EQ(take(), (Steps{"Current.queued", "Queued.queued", "Current.begin", "Current.update(1.000)",
                          "Queued.destroyed", "Current.destroyed"}));
}

} // namespace
