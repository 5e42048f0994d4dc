#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/Agent.h"
#include "Brennix/World/AI/ClaimItemAgent.h"
#include "Brennix/World/AI/LevelUpAgent.h"
#include "Brennix/World/AI/ResearchAgent.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Exception.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
        stamp("gather", 0);
        note("gather", ai::AI::getThreadID());
        gatherers.insert(ai::AI::getThreadID());
    }
    void process(unsigned thread) override
    {
        ++processed;
        stamp("process", thread);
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
    void finish(unsigned thread) override
    {
        ++finished;
        stamp("finish", thread);
    }
    bool waitsForEarlierAgent() const override { return waits; }
    bool finishWaitsForProcessing() const override { return finishWaits; }
    void apply() override
    {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        note("apply", ai::AI::getThreadID());
    }
    void reset() override { note("reset", ai::AI::getThreadID()); }

    // The order of the stages across the workers: a stage's start and end take a number each
    // from one counter that every recorder shares; the end is taken after a pause, so a stage
    // another must wait for cannot slip in unseen.
    void stamp(const std::string& stage, unsigned thread)
    {
        const int start = clock == nullptr ? 0 : clock->fetch_add(1);
        if (clock != nullptr) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const int end = clock == nullptr ? 0 : clock->fetch_add(1);
        std::lock_guard<std::mutex> lock(threadsMutex);
        stamps.push_back(Stamp{stage, thread, start, end});
    }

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
    bool waits = true;
    bool finishWaits = true;
    struct Stamp {
        std::string stage;
        unsigned thread;
        int start;
        int end;
    };
    std::vector<Stamp> stamps;
    std::atomic<int>* clock = nullptr;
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
    // The first recorder's stages take 200 microseconds each: the pass's duration covers its
    // gathering, processing and finishing on worker 0, one after another, and no more than the
    // frames from its start to its apply.
    std::atomic<int> clock{0};
    recorders[0]->clock = &clock;
    for (std::uint32_t pass = 0; pass < ai::AI::passCount; ++pass) {
        EXPECT_EQ(getAI().getPass(), pass);
        const auto start = std::chrono::steady_clock::now();
        getAI().update(0.016);
        EXPECT_TRUE(getAI().isRunning());
        finishPass();
        const auto frames = std::chrono::steady_clock::now() - start;
        EXPECT_GE(getAI().getLastPassDuration(), std::chrono::microseconds(600));
        EXPECT_LE(getAI().getLastPassDuration(), frames);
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

TEST_F(AIDriverTest, AgentsThatNeedNotWaitRunOnWithoutTheOthers)
{
    // Four agents: the second waits for the first; the third does not wait for the second and
    // finishes without waiting; the fourth waits for the third. Every stage still runs on every
    // worker, once per pass.
    std::atomic<int> clock{0};
    std::vector<Recorder*> agents;
    std::vector<std::unique_ptr<ai::Agent>> owned;
    const struct {
        const char* name;
        bool waits;
        bool finishWaits;
    } kinds[] = {{"a", true, true}, {"b", true, true}, {"c", false, false}, {"d", true, true}};
    for (const auto& kind : kinds) {
        auto agent = std::make_unique<Recorder>(getAI(), kind.name, journal, journalMutex);
        agent->waits = kind.waits;
        agent->finishWaits = kind.finishWaits;
        agent->clock = &clock;
        agents.push_back(agent.get());
        owned.push_back(std::move(agent));
    }
    getAI().setAgents(std::move(owned));
    getWorld().getPlayerManager().setCurrentTurnGroup(1);
    getAI().update(0.016);
    finishPass();

    const auto all = [](const Recorder& agent, const std::string& stage) {
        std::vector<Recorder::Stamp> found;
        for (const Recorder::Stamp& stamp : agent.stamps) {
            if (stamp.stage == stage) {
                found.push_back(stamp);
            }
        }
        return found;
    };
    const auto onThread = [&all](const Recorder& agent, const std::string& stage, unsigned thread) {
        for (const Recorder::Stamp& stamp : all(agent, stage)) {
            if (stamp.thread == thread) {
                return stamp;
            }
        }
        ADD_FAILURE() << agent.name << " " << stage << " never ran on worker " << thread;
        return Recorder::Stamp{};
    };
    const auto lastEnd = [&all](const Recorder& agent, const std::string& stage) {
        int last = -1;
        for (const Recorder::Stamp& stamp : all(agent, stage)) {
            last = std::max(last, stamp.end);
        }
        return last;
    };
    const auto firstStart = [&all](const Recorder& agent, const std::string& stage) {
        int first = 1 << 30;
        for (const Recorder::Stamp& stamp : all(agent, stage)) {
            first = std::min(first, stamp.start);
        }
        return first;
    };
    for (Recorder* agent : agents) {
        SCOPED_TRACE(agent->name);
        EXPECT_EQ(all(*agent, "gather").size(), 1u);
        EXPECT_EQ(all(*agent, "process").size(), 3u);
        EXPECT_EQ(all(*agent, "finish").size(), 3u);
    }
    const Recorder& a = *agents[0];
    const Recorder& b = *agents[1];
    const Recorder& c = *agents[2];
    const Recorder& d = *agents[3];
    // The first agent of the pass waits only for its gathering; the workers then meet.
    EXPECT_LT(lastEnd(a, "gather"), firstStart(a, "process"));
    // Waiting: every worker has finished the agent before any processes the next, and every
    // worker has processed an agent before any finishes it.
    EXPECT_LT(lastEnd(a, "finish"), firstStart(b, "process"));
    EXPECT_LT(lastEnd(b, "process"), firstStart(b, "finish"));
    EXPECT_LT(lastEnd(c, "finish"), firstStart(d, "process"));
    // The third is gathered with the second, before the second is processed anywhere, and each
    // worker takes it up as soon as its own part of the second is done.
    EXPECT_LT(lastEnd(c, "gather"), firstStart(b, "process"));
    EXPECT_LT(lastEnd(b, "gather"), firstStart(c, "gather"));
    // Worker 0 gathers the next agents once it has processed the one before them, without
    // waiting to finish that one.
    EXPECT_LT(lastEnd(b, "gather"), onThread(a, "finish", 0).start);
    EXPECT_LT(lastEnd(d, "gather"), onThread(c, "finish", 0).start);
    for (unsigned thread = 0; thread < 3; ++thread) {
        SCOPED_TRACE(thread);
        EXPECT_LT(onThread(b, "finish", thread).end, onThread(c, "process", thread).start);
        EXPECT_LT(onThread(c, "process", thread).end, onThread(c, "finish", thread).start);
    }
    // Gathered and applied in the agents' order.
    std::vector<std::string> order;
    for (const std::string& line : journal) {
        if (line.find("gather") != std::string::npos || line.find("apply") != std::string::npos) {
            order.push_back(line);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a gather 0", "b gather 0", "c gather 0", "d gather 0", "a apply -1",
                                               "b apply -1", "c apply -1", "d apply -1"}));
}

namespace {

// The per-player and per-hero agents, one pass at a time on this thread: a computer player of
// Alpha that may act, and a human one beside it. Champions are heroes with one item slot and
// two actions that can rise twice.
class PlayerAgentsTest : public testing::Test {
protected:
    PlayerAgentsTest() : world(makeWorld(data)), map(getWorld(), 8, 8)
    {
        computer = &map.addPlayer("Alpha", true);
        human = &map.addPlayer("Alpha");
        map.finish();
        computer->setTurnGroup(1);
        getWorld().getPlayerManager().setCurrentTurnGroup(1);
        // Nothing researched at the start: the first tier is there to choose from.
        getWorld().getWorldParameters().getModifierOptions("researchedTechnologyTierOptions").setActiveByID(0);
        ferun::core::Random::seed(11);
    }

    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
    {
        directory.write("Units/Champion.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="9"/><movementMax add="3"/><itemSlots add="1"/><levelMax base="10"/></effects></modifier></modifiers>
	<actions><move/><auraOfDiscipline name="Ward" rankMax="2"/><auraOfDiscipline name="Rally" rankMax="2"/></actions>
	<traits><trait name="Hero"/></traits>
</unit>)");
        // A technology of the first tier that no game data may take away.
        directory.write("Upgrades/Alpha/Survey.xml", R"(<upgrade position="1"/>)");
        return TestMap::makeWorld(directory);
    }

    World& getWorld() const { return world->get(); }

    Unit& add(int column, int row, Player& owner, const std::string& type = "Champion") const
    {
        const UnitType& unitType = getWorld().getUnitTypeManager().get(type);
        return *getWorld().getUnitManager().add(std::make_unique<Unit>(unitType, owner, map.tile(column, row), nullptr));
    }

    // A hero of level 4, which its actions' ranks 1 and 2 ask for, with the level-ups given.
    Unit& addVeteran(int column, int row, Player& owner, std::uint32_t levelUps) const
    {
        Unit& hero = add(column, row, owner);
        hero.setExperience(Unit::getExperienceForLevel(4.0), nullptr);
        hero.setAvailableLevelUps(levelUps);
        return hero;
    }

    Item& addUnclaimedItem(Player& owner) const
    {
        Item& item = *getWorld().getItemManager().add(std::make_unique<Item>(getWorld().getItemTypeManager().get("Medkit")));
        owner.addUnclaimedItem(item);
        return item;
    }

    // A whole pass of the agent on this thread.
    static void pass(ai::Agent& agent)
    {
        agent.gather();
        agent.process(0);
        agent.finish(0);
        agent.apply();
        agent.reset();
    }

    static std::int32_t ranks(const Unit& unit)
    {
        return unit.getActions().find("Ward")->getRank() + unit.getActions().find("Rally")->getRank();
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* computer = nullptr;
    Player* human = nullptr;
};

} // namespace

// A computer hero spends one level-up a pass on an action that can rise; heroes without one,
// heroes whose actions are all at their highest rank, other units and humans' heroes spend
// nothing.
TEST_F(PlayerAgentsTest, AComputerHeroSpendsOneLevelUpAPassOnAnActionThatCanRise)
{
    Unit& hero = addVeteran(1, 1, *computer, 2);
    Unit& finished = addVeteran(3, 1, *computer, 4);
    finished.getActions().find("Ward")->setRank(2);
    finished.getActions().find("Rally")->setRank(2);
    finished.setAvailableLevelUps(1);
    Unit& trooper = add(5, 1, *computer, "Alpha/Trooper");
    Unit& humans = addVeteran(1, 4, *human, 1);
    const std::int32_t before = ranks(hero);
    const std::int32_t humansBefore = ranks(humans);

    ai::LevelUpAgent agent(getWorld().getAI());
    pass(agent);
    EXPECT_EQ(ranks(hero), before + 1);
    EXPECT_EQ(hero.getAvailableLevelUps(), 1u);
    EXPECT_EQ(finished.getAvailableLevelUps(), 1u);
    EXPECT_EQ(trooper.getAvailableLevelUps(), 1u);
    EXPECT_EQ(humans.getAvailableLevelUps(), 1u);
    EXPECT_EQ(ranks(humans), humansBefore);
    pass(agent);
    pass(agent);
    EXPECT_EQ(ranks(hero), before + 2) << "two level-ups, two ranks";
    EXPECT_EQ(hero.getAvailableLevelUps(), 0u);

    // Weights of 100 x the priority + 1: a priority of -1 weighs nothing, so with one such
    // action only the other can be drawn, and with both nothing is.
    Unit& fresh = addVeteran(3, 4, *computer, 1);
    action::Action& ward = *fresh.getActions().find("Ward");
    action::Action& rally = *fresh.getActions().find("Rally");
    ward.getData().levelUpPriority = -1.0;
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_EQ(ai::LevelUpAgent::choose(fresh), &rally);
    }
    rally.getData().levelUpPriority = -1.0;
    EXPECT_EQ(ai::LevelUpAgent::choose(fresh), nullptr);
}

// Unclaimed items go to heroes with a free slot, never more than their slots take; a player
// without heroes keeps its items, and humans hand out their own.
TEST_F(PlayerAgentsTest, UnclaimedItemsGoToComputerHeroesWithFreeSlots)
{
    Unit& first = add(1, 1, *computer);
    Unit& second = add(3, 1, *computer);
    Unit& full = add(5, 1, *computer);
    Item& worn = addUnclaimedItem(*computer);
    full.addItem(worn);
    ASSERT_FALSE(full.getItems().hasFreeSlot());
    add(5, 3, *computer, "Alpha/Trooper");
    std::vector<Item*> items;
    for (int count = 0; count < 3; ++count) {
        items.push_back(&addUnclaimedItem(*computer));
    }
    add(1, 5, *human);
    Item& humans = addUnclaimedItem(*human);

    ferun::test::LogCapture log;
    ai::ClaimItemAgent agent(getWorld().getAI());
    pass(agent);
    // Two free slots for three items: one waits, and nothing was refused on the way.
    const std::set<const Itemizable*> holders = {items[0]->getHolder(), items[1]->getHolder(), items[2]->getHolder()};
    EXPECT_EQ(holders, (std::set<const Itemizable*>{nullptr, &first, &second}));
    EXPECT_EQ(full.getItems().getSlots(), std::vector<Item*>{&worn});
    EXPECT_EQ(computer->getUnclaimedItems().size(), 1u);
    EXPECT_FALSE(log.contains("No free item slot"));
    EXPECT_EQ(human->getUnclaimedItems(), std::vector<Item*>{&humans});

    // Without a hero nothing is handed out.
    getWorld().getUnitManager().remove(first);
    getWorld().getUnitManager().remove(second);
    getWorld().getUnitManager().remove(full);
    getWorld().getUnitManager().update(0.0);
    const std::vector<Item*> waiting = computer->getUnclaimedItems();
    pass(agent);
    EXPECT_EQ(computer->getUnclaimedItems(), waiting);
}

// Research is chosen for a computer player that owns a city and has nothing queued: one
// technology it may research now, queued whole; a queue already filled is left alone.
TEST_F(PlayerAgentsTest, ResearchIsChosenOnlyForAComputerPlayerWithACityAndAnEmptyQueue)
{
    Research& research = computer->getResearch();
    research.initialize();
    human->getResearch().initialize();
    ASSERT_FALSE(research.getTiers().empty());
    ai::ResearchAgent agent(getWorld().getAI());
    EXPECT_EQ(ai::ResearchAgent::choose(*computer), nullptr) << "no city";
    pass(agent);
    EXPECT_TRUE(research.getQueue().empty());

    for (Player* owner : {computer, human}) {
        getWorld().getCityManager().add(std::make_unique<City>(*owner, map.tile(owner == computer ? 2 : 5, 3)))->found();
    }
    Technology* choice = ai::ResearchAgent::choose(*computer);
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(research.isResearched(*choice));
    EXPECT_LE(static_cast<int>(choice->getTier()), research.getUnlockedTier());
    pass(agent);
    ASSERT_EQ(research.getQueue().size(), 1u);
    Technology* queued = research.getQueue().front();
    EXPECT_FALSE(research.isResearched(*queued));
    EXPECT_LE(static_cast<int>(queued->getTier()), research.getUnlockedTier());
    EXPECT_TRUE(human->getResearch().getQueue().empty()) << "humans choose for themselves";

    // Something queued already: the agent leaves it.
    EXPECT_EQ(ai::ResearchAgent::choose(*computer), nullptr);
    pass(agent);
    EXPECT_EQ(research.getQueue(), std::vector<Technology*>{queued});
}
