#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/Notification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Quest/Objective/Unit/AccumulateKillExperience.h"
#include "Brennix/World/Quest/Objective/Player/AccumulateResearch.h"
#include "Brennix/World/Quest/Objective/GenericObjective.h"
#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Quest/Objective/ObjectiveFactory.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/Notification/QuestAddedNotification.h"
#include "Brennix/World/Notification/QuestNotification.h"
#include "Brennix/World/Type/Rewards.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;
using quest::Quest;
using quest::Quests;
using quest::Stage;
using quest::objective::Objective;

namespace {

// What the quest manager's listeners heard, in order.
class QuestLog : public quest::QuestListener {
public:
    void onMessage(const quest::QuestAddedMessage& message) override { record("Added", message.getEntity()); }
    void onMessage(const quest::QuestStartedMessage& message) override { record("Started", message.getEntity()); }
    void onMessage(const quest::QuestUpdatedMessage& message) override { record("Updated", message.getEntity()); }
    void onMessage(const quest::QuestRemovedMessage& message) override { record("Removed", message.getEntity()); }

    void record(const std::string& kind, const Quest& quest) { events.push_back(kind + " " + quest.getData().name); }

    std::vector<std::string> events;
};

class QuestTest : public testing::Test {
protected:
    QuestTest() : world(TestMap::makeWorld(data)), map(getWorld(), 8, 8)
    {
        player = &map.addPlayer("Alpha");
        player->setHuman(true);
        rival = &map.addPlayer("Alpha", true);
        rival->setHuman(false);
        map.finish();
        getWorld().getWorldParameters().quests = true;
        getWorld().getQuestManager().getListeners().add(log);
    }
    ~QuestTest() override { getWorld().getQuestManager().getListeners().remove(log); }

    World& getWorld() const { return world->get(); }

    const Quest& faction(const std::string& name) const
    {
        return getWorld().getQuestTypeManager().get("Factions/Alpha/" + name, false);
    }

    // A template read from its element, as a faction reads it.
    std::unique_ptr<Quest> readQuest(const std::string& xml) const
    {
        const auto tree = brennix::test::parseXML(xml);
        auto quest = std::make_unique<Quest>(getWorld());
        quest->deserialize(*tree.begin());
        return quest;
    }

    City& addCity(Player& owner, int column, int row)
    {
        City& city = *getWorld().getCityManager().add(std::make_unique<City>(owner, map.tile(column, row)));
        city.found();
        return city;
    }

    // The names of the notifications stored once the queue is flushed.
    std::vector<std::string> notifications() const
    {
        NotificationManager& manager = getWorld().getNotificationManager();
        manager.update(0.0);
        std::vector<std::string> names;
        manager.forEach([&names](Notification& notification) { names.push_back(notification.getName()); });
        return names;
    }

    Objective& objective(Quest& quest, std::size_t stage, std::size_t index) const
    {
        return *quest.getStages().at(stage)->getObjectives().at(index);
    }

    // The quest's passes 1 and 2 as a save writes them.
    ferun::core::Packet save(const Quest& quest) const
    {
        ferun::core::Packet packet;
        for (int pass = 1; pass <= 2; ++pass) {
            getWorld().setSerializerState(pass, getWorld().getSerializerVersion());
            quest.serialize(packet);
        }
        getWorld().setSerializerState(1, getWorld().getSerializerVersion());
        return packet;
    }

    void load(Quest& quest, ferun::core::Packet& packet) const
    {
        for (int pass = 1; pass <= 2; ++pass) {
            getWorld().setSerializerState(pass, getWorld().getSerializerVersion());
            quest.deserialize(packet);
        }
        getWorld().setSerializerState(1, getWorld().getSerializerVersion());
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* rival = nullptr;
    QuestLog log;
};

} // namespace

TEST_F(QuestTest, FactionQuestsLoadUnderTheFactionsName)
{
    const auto& quests = getWorld().getFactionManager().get("Alpha").getQuests();
    ASSERT_EQ(quests.size(), 4u);
    EXPECT_EQ(quests[1]->getFullName(), "Factions/Alpha/AlphaFoundations");
    EXPECT_EQ(&faction("AlphaFoundations"), quests[1]);

    const Quest& foundations = faction("AlphaFoundations");
    EXPECT_EQ(foundations.getData().firstTurn, 1);
    EXPECT_EQ(foundations.getData().lastTurn, 10);
    EXPECT_FALSE(foundations.getData().repeatable);
    EXPECT_TRUE(faction("AlphaLevies").getData().repeatable);
    ASSERT_EQ(foundations.getStages().size(), 2u);
    const Stage& second = *foundations.getStages()[1];
    EXPECT_EQ(second.getData().name, "AlphaFoundationsStage1");
    EXPECT_EQ(second.getData().number, 1u);
    EXPECT_EQ(second.getData().reportSound, "Quests/AlphaFoundationsWalls");

    const Stage& first = *foundations.getStages()[0];
    ASSERT_EQ(first.getObjectives().size(), 2u);
    EXPECT_EQ(first.getData().startRewards.size(), 1u);
    const Objective::Data& research = first.getObjectives()[0]->getData();
    EXPECT_EQ(research.name, "AccumulateResearch");
    EXPECT_EQ(research.descriptionName, "AccumulateResearchDescription");
    EXPECT_TRUE(research.requiringCompletion);
    EXPECT_FALSE(first.getObjectives()[1]->getData().requiringCompletion);
}

TEST_F(QuestTest, StagesAreNumberedByTheirStageChildrenOnly)
{
    const auto quest = readQuest(R"(<quest name="Trial"><stages><stage/><note/><stage/><stage/></stages></quest>)");
    ASSERT_EQ(quest->getStages().size(), 3u);
    EXPECT_EQ(quest->getStages()[2]->getData().name, "TrialStage2");
    EXPECT_EQ(quest->getStages()[2]->getData().number, 2u);
}

TEST_F(QuestTest, BadTemplatesFailAtLoad)
{
    const auto lastBeforeFirst = TestWorld::loadFailureWith(
        "Factions/Broken.xml", R"(<faction><quests><quest name="Late" firstTurn="9" lastTurn="3"><stages><stage/></stages></quest></quests></faction>)");
    ASSERT_FALSE(lastBeforeFirst.empty());
    EXPECT_TRUE(ferun::test::endsWith(lastBeforeFirst.back(),
                                        "Assertion \"data->lastTurn >= data->firstTurn\" failed."))
        << lastBeforeFirst.back();
    const auto noStages = TestWorld::loadFailureWith(
        "Factions/Broken.xml", R"(<faction><quests><quest name="Empty" firstTurn="1" lastTurn="3"/></quests></faction>)");
    ASSERT_FALSE(noStages.empty());
    EXPECT_TRUE(ferun::test::endsWith(noStages.back(), "Assertion \"!stages.empty()\" failed.")) << noStages.back();
}

TEST_F(QuestTest, StartingSendsMessagesNotificationAndStartRewards)
{
    addCity(*player, 2, 2);
    const double ore = player->getResources().getOre();
    Quest& quest = player->getQuests().startQuest(faction("AlphaFoundations"));

    EXPECT_NE(quest.getID(), ferun::core::Entity::noID);
    EXPECT_EQ(getWorld().getQuestManager().find(quest.getID()), &quest);
    EXPECT_EQ(&quest.getPlayer(), player);
    EXPECT_EQ(player->getQuests().getActiveQuests(), std::vector<Quest*>{&quest});
    EXPECT_EQ(log.events, (std::vector<std::string>{"Added AlphaFoundations", "Started AlphaFoundations"}));
    EXPECT_DOUBLE_EQ(player->getResources().getOre(), ore + 20.0);
    EXPECT_EQ(notifications(), std::vector<std::string>{"QuestAdded"});
    // The template's objectives stay untouched; the copy shares their data.
    EXPECT_EQ(&objective(quest, 0, 0).getData(), &faction("AlphaFoundations").getStages()[0]->getObjectives()[0]->getData());
    EXPECT_EQ(&objective(quest, 0, 0).getStage(), quest.getStages()[0].get());
}

TEST_F(QuestTest, RequiredObjectivesAdvanceTheStageAndDeliverItsRewards)
{
    addCity(*player, 2, 2);
    Quest& quest = player->getQuests().startQuest(faction("AlphaFoundations"));
    notifications();
    const double influence = player->getResources().getInfluence();
    const double research = player->getResources().getResearch();

    // The optional objective alone holds nothing up and moves nothing on.
    objective(quest, 0, 1).complete();
    EXPECT_EQ(quest.getCompletedStages(), 0u);
    objective(quest, 0, 0).complete();
    EXPECT_EQ(quest.getCompletedStages(), 1u);
    EXPECT_EQ(quest.getCurrentStage(), quest.getStages()[1].get());
    EXPECT_TRUE(objective(quest, 0, 1).isCompleted());
    EXPECT_GE(player->getResources().getInfluence(), influence + 25.0);
    EXPECT_LT(player->getResources().getInfluence(), influence + 35.0);
    EXPECT_EQ(notifications(), (std::vector<std::string>{"QuestAdded", "QuestUpdated"}));

    objective(quest, 1, 0).complete();
    EXPECT_TRUE(quest.isCompleted());
    EXPECT_EQ(quest.getCurrentStage(), nullptr);
    EXPECT_TRUE(player->getQuests().getActiveQuests().empty());
    EXPECT_EQ(player->getQuests().getCompletedQuests(), std::vector<Quest*>{&quest});
    EXPECT_DOUBLE_EQ(player->getResources().getResearch(), research + 10.0);
    EXPECT_EQ(notifications(), (std::vector<std::string>{"QuestAdded", "QuestUpdated", "QuestCompleted"}));
    // It stays in the manager, announcing its change at its update.
    EXPECT_EQ(getWorld().getQuestManager().find(quest.getID()), &quest);
    ASSERT_TRUE(quest.isUpdated());
    quest.update(0.0);
    EXPECT_EQ(log.events.back(), "Updated AlphaFoundations");
}

TEST_F(QuestTest, StagesWithoutRequiredObjectivesNeverComplete)
{
    auto templateQuest = readQuest(R"(<quest name="Idle"><stages>
        <stage><objectives><accumulateResearch count="5" requiringCompletion="0"/></objectives></stage>
        <stage/></stages></quest>)");
    Quest& quest = player->getQuests().startQuest(*templateQuest);
    objective(quest, 0, 0).complete();
    EXPECT_EQ(quest.getCompletedStages(), 0u);
    quest.getStages()[0]->completeNextObjective();
    EXPECT_EQ(quest.getCompletedStages(), 0u);
}

TEST_F(QuestTest, DescriptionsListStagesUpToTheCurrentOne)
{
    addCity(*player, 2, 2);
    Quest& quest = player->getQuests().startQuest(faction("AlphaFoundations"));
    const std::string running = quest.getDescription();
    EXPECT_NE(running.find("A city is more than walls"), std::string::npos);
    EXPECT_NE(running.find("Accumulate research: 0/20"), std::string::npos);
    EXPECT_EQ(running.find("Now the city must grow."), std::string::npos);
    EXPECT_NE(running.find("<icon texture='GUI/Bullet'/>"), std::string::npos);
    // A rounded amount other than 1 goes before the reward.
    EXPECT_NE(quest.getStages()[1]->getRewardsText().find("<icon texture='GUI/Bullet'/>3 "), std::string::npos);
    EXPECT_EQ(quest.getStages()[1]->getRewardsText().find("<icon texture='GUI/Bullet'/>10 "), 0u);

    objective(quest, 0, 0).complete();
    objective(quest, 1, 0).complete();
    const std::string done = quest.getDescription();
    EXPECT_NE(done.find("Now the city must grow."), std::string::npos);
    EXPECT_EQ(done.substr(done.size() - std::string("firm ground.").size()), "firm ground.");
    EXPECT_EQ(quest.getName(), "Foundations");
    EXPECT_EQ(quest.getIcon(), "Icons/Quests/AlphaFoundations");
    EXPECT_EQ(player->getQuests().startQuest("AlphaLevies")->getIcon(), "Icons/Quests/AlphaLevies");
}

TEST_F(QuestTest, SaveAndLoadKeepTheStateAndReattachTheListeners)
{
    addCity(*player, 2, 2);
    Quest& quest = player->getQuests().startQuest(faction("AlphaFoundations"));
    auto& experience = dynamic_cast<quest::objective::AccumulateKillExperience&>(objective(quest, 0, 1));
    Unit& victim = map.addUnit(3, 3, *rival, "Alpha/Trooper");
    getWorld().getUnitManager().getListeners().send(UnitKilledMessage(victim, getWorld(), &map.addUnit(4, 4, *player, "Alpha/Trooper")));
    const double counted = experience.getAccumulatedExperience();
    ASSERT_GT(counted, 0.0);

    ferun::core::Packet packet = save(quest);
    player->getQuests().removeFromListeners();
    Quest loaded(faction("AlphaFoundations"));
    load(loaded, packet);
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(&loaded.getPlayer(), player);
    EXPECT_EQ(loaded.getQuests(), &player->getQuests());
    auto& restored = dynamic_cast<quest::objective::AccumulateKillExperience&>(objective(loaded, 0, 1));
    EXPECT_DOUBLE_EQ(restored.getAccumulatedExperience(), counted);

    // Detached, the running quest hears nothing; attached again, it counts on.
    getWorld().getUnitManager().getListeners().send(UnitKilledMessage(victim, getWorld(), nullptr));
    EXPECT_DOUBLE_EQ(experience.getAccumulatedExperience(), counted);
    player->getQuests().addToListeners();
    victim.setPlayer(player);
    getWorld().getUnitManager().getListeners().send(UnitKilledMessage(victim, getWorld(), nullptr));
    EXPECT_GT(experience.getAccumulatedExperience(), counted);

    // A stage count beyond the quest's stages is refused.
    ferun::core::Packet corrupt;
    corrupt.encode(std::uint32_t{7});
    Quest other(faction("AlphaFoundations"));
    getWorld().setSerializerState(1, getWorld().getSerializerVersion());
    other.deserialize(corrupt);
    EXPECT_FALSE(corrupt.isValid());
    EXPECT_EQ(other.getCompletedStages(), 0u);
}

TEST_F(QuestTest, QuestListRoundTripsAndSkipsTheSchedule)
{
    addCity(*player, 2, 2);
    Quest& first = player->getQuests().startQuest(faction("AlphaFoundations"));
    Quest& second = player->getQuests().startQuest(faction("AlphaLevies"));
    objective(second, 0, 0).complete();

    ferun::core::Packet packet;
    for (int pass = 1; pass <= 2; ++pass) {
        getWorld().setSerializerState(pass, getWorld().getSerializerVersion());
        player->getQuests().serialize(packet);
    }
    // A schedule entry from elsewhere is read past: the empty count written last becomes one entry.
    packet.getData().resize(packet.getData().size() - sizeof(std::uint32_t));
    packet.encode(std::uint32_t{1});
    packet.encode(std::uint32_t{3});
    packet.encode(static_cast<std::int32_t>(first.getID()));

    // Read into the rival's own list: a list owns its quests and frees them when it goes, so a
    // copy living on the stack would free the player's quests under the player.
    Quests& copy = rival->getQuests();
    for (int pass = 1; pass <= 2; ++pass) {
        getWorld().setSerializerState(pass, getWorld().getSerializerVersion());
        copy.deserialize(packet);
    }
    getWorld().setSerializerState(1, getWorld().getSerializerVersion());
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(copy.getActiveQuests(), std::vector<Quest*>{&first});
    EXPECT_EQ(copy.getCompletedQuests(), std::vector<Quest*>{&second});

    // A count beyond the bytes left fails the packet instead of reading on.
    ferun::core::Packet corrupt;
    corrupt.encode(std::uint32_t{1000000});
    getWorld().setSerializerState(2, getWorld().getSerializerVersion());
    copy.deserialize(corrupt);
    getWorld().setSerializerState(1, getWorld().getSerializerVersion());
    EXPECT_FALSE(corrupt.isValid());
    EXPECT_EQ(copy.getActiveQuests(), std::vector<Quest*>{&first});
}

TEST_F(QuestTest, TurnsStartScheduledQuestsForHumanPlayersOnly)
{
    // Without a city nothing happens.
    getWorld().getWorldParameters().setTurn(10);
    player->getQuests().processTurn();
    EXPECT_TRUE(player->getQuests().getActiveQuests().empty());

    addCity(*player, 2, 2);
    addCity(*rival, 6, 6);
    getWorld().getWorldParameters().quests = false;
    player->getQuests().processTurn();
    EXPECT_TRUE(player->getQuests().getActiveQuests().empty());

    // At the end of both windows (turn 20 is past AlphaFoundations' at every pace) a quest is
    // certain to come due: one per turn, the highest score first.
    getWorld().getWorldParameters().quests = true;
    getWorld().getWorldParameters().setTurn(40);
    ferun::core::Random::seed(5);
    player->getQuests().processTurn();
    ASSERT_EQ(player->getQuests().getActiveQuests().size(), 1u);
    player->getQuests().processTurn();
    ASSERT_EQ(player->getQuests().getActiveQuests().size(), 2u);
    // Both are running: no further one.
    player->getQuests().processTurn();
    EXPECT_EQ(player->getQuests().getActiveQuests().size(), 2u);
    rival->getQuests().processTurn();
    EXPECT_TRUE(rival->getQuests().getActiveQuests().empty());

    // The repeatable one comes back once completed; the other does not.
    for (Quest* quest : std::vector<Quest*>(player->getQuests().getActiveQuests())) {
        while (!quest->isCompleted()) {
            quest->getCurrentStage()->completeNextObjective();
        }
    }
    player->getQuests().processTurn();
    ASSERT_EQ(player->getQuests().getActiveQuests().size(), 1u);
    EXPECT_EQ(player->getQuests().getActiveQuests()[0]->getData().name, "AlphaLevies");
}

TEST_F(QuestTest, ScheduleScoreFollowsThePacedWindow)
{
    auto quest = readQuest(R"(<quest name="Window" firstTurn="10" lastTurn="19"><stages><stage/></stages></quest>)");
    parameter::WorldParameters& parameters = getWorld().getWorldParameters();
    const double pace = parameters.getPaceModifier();
    parameters.setTurn(static_cast<std::uint32_t>(std::round(10 * pace)) - 2);
    EXPECT_EQ(quest->getScheduleScore(), 0.0);
    // Past the window's end the draw always succeeds and the score is 2.
    parameters.setTurn(static_cast<std::uint32_t>(std::round(19 * pace)) + 5);
    EXPECT_DOUBLE_EQ(quest->getScheduleScore(), 2.0);
    // Without a first turn a quest never comes due.
    auto never = readQuest(R"(<quest name="Never"><stages><stage/></stages></quest>)");
    EXPECT_EQ(never->getScheduleScore(), 0.0);
}

TEST_F(QuestTest, DestroyingTheListRemovesItsQuests)
{
    addCity(*player, 2, 2);
    auto list = std::make_unique<Quests>(*player);
    Quest& quest = list->startQuest(faction("AlphaLevies"));
    const std::uint32_t id = quest.getID();
    list.reset();
    EXPECT_EQ(getWorld().getQuestManager().find(id), nullptr);
    EXPECT_EQ(log.events.back(), "Removed AlphaLevies");
}

TEST_F(QuestTest, NotificationsReportTheStagesTheyAreAbout)
{
    addCity(*player, 2, 2);
    Quest& quest = player->getQuests().startQuest(faction("AlphaFoundations"));
    objective(quest, 0, 0).complete();
    objective(quest, 1, 0).complete();
    notifications();
    std::map<std::string, const Notification*> byName;
    getWorld().getNotificationManager().forEach(
        [&byName](Notification& notification) { byName[notification.getName()] = &notification; });
    ASSERT_EQ(byName.size(), 3u);

    const Notification& added = *byName.at("QuestAdded");
    EXPECT_EQ(added.getSound(), "Quests/AlphaFoundationsStart");
    EXPECT_EQ(added.getImage(), "Images/Alpha/Quest");
    EXPECT_EQ(added.getInfoIcon(), "Icons/Quests/AlphaFoundations");
    EXPECT_EQ(added.getInfoTitle(), "Foundations");
    EXPECT_EQ(added.getInfo().find("A city is more than walls"), 0u);
    EXPECT_NE(added.getInfo().find("Our scholars ask"), std::string::npos);

    const Notification& updated = *byName.at("QuestUpdated");
    EXPECT_EQ(updated.getSound(), "Quests/AlphaFoundationsWalls");
    EXPECT_EQ(updated.getInfo().find("<br/><style name='Heading'/>Objectives completed"), 0u) << updated.getInfo();
    EXPECT_NE(updated.getInfo().find("Rewards received"), std::string::npos);
    EXPECT_NE(updated.getInfo().find("Now the city must grow."), std::string::npos);

    const Notification& completed = *byName.at("QuestCompleted");
    EXPECT_EQ(completed.getSound(), "Quests/AlphaFoundationsEnd");
    const std::string info = completed.getInfo();
    EXPECT_NE(info.find("Reach a population of 5"), std::string::npos) << info;
    EXPECT_EQ(info.substr(info.size() - std::string("firm ground.").size()), "firm ground.");

    // A quest without stages has no report.
    auto empty = readQuest(R"(<quest name="Hollow"/>)");
    GenericNotification<QuestAddedNotification> hollow(*player, *empty);
    const std::string message = ferun::test::messageOf([&hollow] { hollow.getInfo(); });
    EXPECT_TRUE(ferun::test::endsWith(message, "Assertion \"!getQuest().getStages().empty()\" failed: Hollow: 0"))
        << message;
}

// A quest that leaves the world takes itself out of its notifications, those already announced
// and those still queued: the game keeps them, and what reads them later finds no quest.
TEST_F(QuestTest, ARemovedQuestsNotificationsNoLongerNameIt)
{
    addCity(*player, 2, 2);
    Quest& quest = player->getQuests().startQuest(faction("AlphaFoundations"));
    EXPECT_EQ(notifications(), std::vector<std::string>{"QuestAdded"});
    objective(quest, 0, 0).complete();
    player->getQuests().remove(quest);
    EXPECT_EQ(notifications(), (std::vector<std::string>{"QuestAdded", "QuestUpdated"}));
    getWorld().getNotificationManager().forEach([](Notification& notification) {
        const auto& about = dynamic_cast<const QuestNotification&>(notification);
        EXPECT_EQ(about.findQuest(), nullptr) << notification.getName();
        EXPECT_EQ(about.getInfoTitle(), "") << notification.getName();
        EXPECT_EQ(about.getInfo(), "") << notification.getName();
    });
}

TEST_F(QuestTest, AStageDoneAsItStartsLeavesItsLaterObjectivesSilent)
{
    auto templateQuest = readQuest(R"(<quest name="Instant"><stages>
        <stage><objectives><accumulateResearch count="0"/><accumulateKillExperience requiringCompletion="0"/></objectives></stage>
        <stage><objectives><accumulateResearch count="9"/></objectives></stage></stages></quest>)");
    Quest& quest = player->getQuests().startQuest(*templateQuest);
    EXPECT_EQ(quest.getCompletedStages(), 1u);
    auto& experience = dynamic_cast<quest::objective::AccumulateKillExperience&>(objective(quest, 0, 1));
    EXPECT_TRUE(experience.isCompleted());
    Unit& victim = map.addUnit(3, 3, *player, "Alpha/Trooper");
    getWorld().getUnitManager().getListeners().send(UnitKilledMessage(victim, getWorld(), nullptr));
    EXPECT_EQ(experience.getAccumulatedExperience(), 0.0);
}
