#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/Agent.h"
#include "Brennix/World/AI/LevelUpAgent.h"
#include "Brennix/World/AI/ResearchAgent.h"
#include "Brennix/World/Pathfinder.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Research.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Technology.h"
#include "Ferun/Core/Exception.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// Records on which threads and in which order its stages run.
class Recorder : public ai::Agent {
public:
    Recorder(ai::AI& ai, std::string name, std::vector<std::string>& journal, std::mutex& journalMutex)
        : Agent(ai), name(std::move(name)), journal(journal), journalMutex(journalMutex)
    {
    }

    void gather() override
    {
        note("gather", ai::AI::getThreadID());
        gatherers.insert(ai::AI::getThreadID());
    }
    void process(unsigned thread) override
    {
        ++processed;
        {
            std::lock_guard<std::mutex> lock(threadsMutex);
            threads.insert(static_cast<int>(thread));
            searchers.emplace(static_cast<int>(thread), &getAI().getWorld().getPathfinder());
        }
        EXPECT_EQ(ai::AI::getThreadID(), static_cast<int>(thread));
        EXPECT_NE(std::this_thread::get_id(), mainThread);
        if (throwIn == thread) {
            throw std::runtime_error("no idea what to do");
        }
    }
    void finish(unsigned) override { ++finished; }
    void apply() override
    {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        note("apply", ai::AI::getThreadID());
    }
    void reset() override { note("reset", ai::AI::getThreadID()); }

    void note(const std::string& stage, int thread)
    {
        std::lock_guard<std::mutex> lock(journalMutex);
        journal.push_back(name + " " + stage + " " + std::to_string(thread));
    }

    std::string name;
    std::vector<std::string>& journal;
    std::mutex& journalMutex;
    std::atomic<int> processed{0};
    std::atomic<int> finished{0};
    std::set<int> gatherers;
    std::set<int> threads;
    // Each worker and the pathfinder the world gave it.
    std::set<std::pair<int, const Pathfinder*>> searchers;
    std::mutex threadsMutex;
    unsigned throwIn = 99;
    std::thread::id mainThread = std::this_thread::get_id();
};

class AIDriverTest : public testing::Test {
protected:
    AIDriverTest() : world(TestMap::makeWorld(data)), map(getWorld(), 6, 5)
    {
        computer = &map.addPlayer("Testers", true);
        computer->setTurnGroup(1);
        map.finish();
        getWorld().setAIWorkers(3);
        auto first = std::make_unique<Recorder>(getAI(), "first", journal, journalMutex);
        auto second = std::make_unique<Recorder>(getAI(), "second", journal, journalMutex);
        recorders = {first.get(), second.get()};
        std::vector<std::unique_ptr<ai::Agent>> agents;
        agents.push_back(std::move(first));
        agents.push_back(std::move(second));
        getAI().setAgents(std::move(agents));
    }

    World& getWorld() const { return world->get(); }
    ai::AI& getAI() const { return getWorld().getAI(); }

    // Frames until the pass that is running has been applied.
    void finishPass() const
    {
        while (getAI().isRunning()) {
            getAI().update(0.016);
            std::this_thread::yield();
        }
    }

    // The recorders the world owns write here up to the world's end, so it outlives the world.
    std::vector<std::string> journal;
    std::mutex journalMutex;
    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* computer = nullptr;
    std::vector<Recorder*> recorders;
};

} // namespace

TEST_F(AIDriverTest, FivePassesRunOnTheWorkersThenTheGroupEndsItsTurn)
{
    EXPECT_EQ(getAI().getWorkerCount(), 3u);
    EXPECT_GE(ai::AI::getDefaultWorkerCount(), 1u);
    EXPECT_EQ(ai::AI::getThreadID(), -1);

    // A human group, or a frame without time, starts nothing.
    getWorld().getPlayerManager().setCurrentTurnGroup(0);
    getAI().update(0.016);
    getWorld().getPlayerManager().setCurrentTurnGroup(1);
    getAI().update(0.0);
    EXPECT_FALSE(getAI().isRunning());

    ferun::test::LogCapture log;
    for (std::uint32_t pass = 0; pass < ai::AI::passCount; ++pass) {
        EXPECT_EQ(getAI().getPass(), pass);
        getAI().update(0.016);
        EXPECT_TRUE(getAI().isRunning());
        finishPass();
    }
    EXPECT_FALSE(computer->isTurnEnded());
    getAI().update(0.016);
    EXPECT_TRUE(computer->isTurnEnded()) << "after the fifth pass the group is done";
    EXPECT_FALSE(getAI().isRunning());

    for (Recorder* recorder : recorders) {
        // Gathered once a pass on worker 0, processed and finished by every worker.
        EXPECT_EQ(recorder->gatherers, std::set<int>{0});
        EXPECT_EQ(recorder->processed.load(), 15);
        EXPECT_EQ(recorder->finished.load(), 15);
        EXPECT_EQ(recorder->threads, (std::set<int>{0, 1, 2}));
        // Every worker searches with a pathfinder of its own, the same in every pass, readied
        // for the map; none is the main thread's.
        std::set<const Pathfinder*> own;
        for (const auto& [thread, pathfinder] : recorder->searchers) {
            own.insert(pathfinder);
            EXPECT_EQ(pathfinder->getNodeCount(), 30u) << thread;
        }
        EXPECT_EQ(recorder->searchers.size(), 3u);
        EXPECT_EQ(own.size(), 3u);
        EXPECT_EQ(own.count(&getWorld().getPathfinder()), 0u);
    }
    // Each pass: the first agent gathers before the second; on the main thread the first is
    // applied and reset before the second.
    const std::vector<std::string> pass(journal.begin(), journal.begin() + 6);
    EXPECT_EQ(pass, (std::vector<std::string>{"first gather 0", "second gather 0", "first apply -1", "first reset -1",
                                              "second apply -1", "second reset -1"}));
    const std::vector<std::string> lines = log.getLines();
    std::vector<std::string> passes;
    for (const std::string& line : lines) {
        if (line.find("AI pass") != std::string::npos) {
            passes.push_back(line.substr(line.find("Process")));
        }
    }
    ASSERT_EQ(passes.size(), 10u);
    EXPECT_EQ(passes[0], "Processing AI pass 0 ...");
    EXPECT_EQ(passes[1], "Processed AI pass 0.");
    EXPECT_EQ(passes[9], "Processed AI pass 4.");

    // The end of a turn group starts the next one from the first pass.
    getWorld().getPlayerManager().endTurn();
    EXPECT_EQ(getAI().getPass(), 0u);
}

TEST_F(AIDriverTest, AWorkersFailureReachesTheMainThreadAndThePassesGoOn)
{
    getWorld().getPlayerManager().setCurrentTurnGroup(1);
    recorders[0]->throwIn = 2;
    getAI().update(0.016);
    std::string text;
    std::string nested;
    try {
        finishPass();
    } catch (const ferun::core::Exception& exception) {
        text = exception.what();
        try {
            std::rethrow_if_nested(exception);
        } catch (const std::runtime_error& cause) {
            nested = cause.what();
        }
    }
    EXPECT_NE(text.find("pass 0 failed"), std::string::npos) << text;
    EXPECT_EQ(nested, "no idea what to do");
    // Every worker met the others at each barrier: the next pass runs.
    recorders[0]->throwIn = 99;
    EXPECT_EQ(getAI().getPass(), 1u);
    getAI().update(0.016);
    finishPass();
    EXPECT_EQ(getAI().getPass(), 2u);

    // Clearing waits for a running pass and starts over.
    getAI().update(0.016);
    getAI().clear();
    EXPECT_FALSE(getAI().isRunning());
    EXPECT_EQ(getAI().getPass(), 0u);
}

TEST_F(AIDriverTest, ResearchIsChosenOnlyWhenThereIsSomethingToChoose)
{
    // Without a city a computer player researches nothing.
    EXPECT_EQ(ai::ResearchAgent::choose(*computer), nullptr);
    EXPECT_TRUE(computer->getResearch().getQueue().empty() || computer->getCities().empty());
}
