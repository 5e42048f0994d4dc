#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/City.h"
#include "Brennix/World/CityManager.h"
#include "Brennix/World/GenericNotification.h"
#include "Brennix/World/Item.h"
#include "Brennix/World/ItemManager.h"
#include "Brennix/World/ItemTypeManager.h"
#include "Brennix/World/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/PlayerResources.h"
#include "Brennix/World/Quest/Objective/AccumulateKillExperience.h"
#include "Brennix/World/Quest/Objective/GenericObjective.h"
#include "Brennix/World/Quest/Objective/ObjectiveFactory.h"
#include "Brennix/World/Quest/Objective/ObjectiveKinds.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/ResearchCompletedNotification.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/TileManager.h"
#include "Brennix/World/Traits.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/UnitType.h"
#include "Brennix/World/UpgradeManager.h"
#include "Brennix/World/Upgrades.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeindex>

using namespace brennix::world;
using namespace brennix::world::quest::objective;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;
using brennix::world::quest::Quest;

namespace {

class ObjectiveTest : public testing::Test {
protected:
    ObjectiveTest() : world(TestMap::makeWorld(data)), map(getWorld(), 8, 8)
    {
        player = &map.addPlayer("Alpha");
        rival = &map.addPlayer("Alpha", true);
        map.finish();
    }

    World& getWorld() const { return world->get(); }

    // A quest of one stage holding the objectives, started for the player.
    Quest& start(const std::string& objectives)
    {
        const auto tree = brennix::test::parseXML("<quest name=\"Test\"><stages><stage><objectives>" + objectives +
                                                  "</objectives></stage></stages></quest>");
        templates.push_back(std::make_unique<Quest>(getWorld()));
        templates.back()->deserialize(*tree.begin());
        return player->getQuests().startQuest(*templates.back());
    }

    static Objective& first(Quest& quest) { return *quest.getStages()[0]->getObjectives()[0]; }

    resource::Resources& totals(Player& owner) const { return owner.getResources(); }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* rival = nullptr;
    std::vector<std::unique_ptr<Quest>> templates;
};

} // namespace

TEST_F(ObjectiveTest, FactoryMakesTheKindOfEachKeyAndClonesKeepIt)
{
    const std::vector<std::pair<std::string, std::type_index>> kinds = {
        {"accumulateBiomass", typeid(GenericObjective<AccumulateBiomass>)},
        {"accumulateInfluence", typeid(GenericObjective<AccumulateInfluence>)},
        {"accumulateKillExperience", typeid(GenericObjective<AccumulateKillExperience>)},
        {"accumulatePopulation", typeid(GenericObjective<AccumulatePopulation>)},
        {"accumulateResearch", typeid(GenericObjective<AccumulateResearch>)},
        {"produceLoyaltyFromUtopiaPerTurn", typeid(GenericObjective<ProduceLoyaltyFromUtopiaPerTurn>)},
        {"produceRequisitionsPerTurn", typeid(GenericObjective<ProduceRequisitionsPerTurn>)},
        {"raiseLoyalty", typeid(GenericObjective<RaiseLoyalty>)},
        {"reachLevel", typeid(GenericObjective<ReachLevel>)},
        {"researchUpgrade", typeid(GenericObjective<ResearchUpgrade>)},
        {"researchUpgradeTier", typeid(GenericObjective<ResearchUpgradeTier>)},
    };
    Quest quest(getWorld());
    quest::Stage stage(quest, 0);
    for (const auto& [key, type] : kinds) {
        const auto tree = brennix::test::parseXML("<" + key + "/>");
        const auto objective = ObjectiveFactory::create(stage, *tree.begin());
        EXPECT_EQ(std::type_index(typeid(*objective)), type) << key;
        const auto copy = objective->clone();
        EXPECT_EQ(std::type_index(typeid(*copy)), type) << key;
        EXPECT_EQ(&copy->getData(), &objective->getData()) << key;
    }
}

TEST_F(ObjectiveTest, FactoryRefusesNamesThatAreNoKeys)
{
    Quest quest(getWorld());
    quest::Stage stage(quest, 0);
    for (const std::string name : {"AccumulateResearch", "accumulateResources", "produceResourcesPerTurn", "objective"}) {
        const auto tree = brennix::test::parseXML("<" + name + "/>");
        const std::string message = ferun::test::messageOf([&] { ObjectiveFactory::create(stage, *tree.begin()); });
        EXPECT_TRUE(ferun::test::endsWith(message, "Invalid objective \"" + name + "\".")) << message;
    }
    // A failure inside the element names the objective around the reason.
    const auto tree = brennix::test::parseXML(R"(<accumulateKillExperience experience="0"/>)");
    try {
        ObjectiveFactory::create(stage, *tree.begin());
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        const auto chain = ferun::test::getMessageChain(error);
        ASSERT_FALSE(chain.empty());
        EXPECT_NE(chain.front().find("Failed to deserialize objective \"accumulateKillExperience\": "), std::string::npos)
            << chain.front();
        EXPECT_NE(chain.front().find("Assertion \"data->experience > 0\" failed."), std::string::npos) << chain.front();
    }
}

TEST_F(ObjectiveTest, AccumulationCountsTowardsItsCappedTarget)
{
    struct Case {
        std::string xml;
        double perTurn;
        int turns;
        bool completed;
        double accumulated;
    };
    const std::vector<Case> cases = {
        {R"(<accumulateResearch count="0"/>)", 0.0, 0, true, 0.0},
        {R"(<accumulateResearch count="20"/>)", 7.0, 2, false, 14.0},
        // An income past the target shows the target.
        {R"(<accumulateResearch count="20"/>)", 7.0, 3, true, 20.0},
        // A loss lowers the amount, without floor.
        {R"(<accumulateResearch count="20"/>)", -3.0, 2, false, -6.0},
        // Population counts only its total.
        {R"(<accumulatePopulation count="2"/>)", 7.0, 3, false, 0.0},
        // With checkTotal the other kinds read a total of 0.
        {R"(<accumulateResearch count="5" checkTotal="1"/>)", 7.0, 3, false, 0.0},
        {R"(<accumulateInfluence count="10"/>)", 5.0, 2, true, 10.0},
    };
    for (const Case& test : cases) {
        resource::get<resource::ResearchPerTurn>(totals(*player)) = test.perTurn;
        resource::get<resource::InfluencePerTurn>(totals(*player)) = test.perTurn;
        Quest& quest = start(test.xml);
        auto& objective = dynamic_cast<AccumulateResources&>(first(quest));
        for (int turn = 0; turn < test.turns && !objective.isCompleted(); ++turn) {
            objective.processTurn();
        }
        EXPECT_EQ(objective.isCompleted(), test.completed) << test.xml << " " << test.perTurn;
        EXPECT_DOUBLE_EQ(objective.getAccumulated(), test.accumulated) << test.xml << " " << test.perTurn;
    }
}

TEST_F(ObjectiveTest, AccumulationDescriptionRoundsAndKeepsPassOne)
{
    resource::get<resource::ResearchPerTurn>(totals(*player)) = 6.5;
    Quest& quest = start(R"(<accumulateResearch count="20" descriptionName="Ignored"/>)");
    first(quest).processTurn();
    EXPECT_EQ(first(quest).getDescription(), "Accumulate research: 7/20");

    ferun::core::Packet packet;
    getWorld().setSerializerState(1, getWorld().getSerializerVersion());
    first(quest).serialize(packet);
    const auto copy = first(*templates.back()).clone();
    copy->deserialize(packet);
    ASSERT_TRUE(packet.isValid());
    EXPECT_DOUBLE_EQ(dynamic_cast<AccumulateResources&>(*copy).getAccumulated(), 6.5);
    EXPECT_EQ(packet.getRemainingSize(), 0u);

    // A text that is no valid format shows as it stands.
    getWorld().getLanguage().set("Objectives/AccumulateResearchDescription", "Research %1% of %2% %4%");
    EXPECT_EQ(first(quest).getDescription(), "Research %1% of %2% %4%");
}

TEST_F(ObjectiveTest, KillExperienceCountsFightsOfThePlayer)
{
    struct Case {
        Player* killedOwner;
        Player* killerOwner;
        bool counts;
    };
    const std::vector<Case> cases = {
        {rival, player, true},   // the player's unit killed
        {player, rival, true},   // the player's unit died
        {player, nullptr, true}, // died without known killer
        {rival, rival, false},
        {rival, nullptr, false},
    };
    for (const Case& test : cases) {
        Quest& quest = start(R"(<accumulateKillExperience experience="1000"/>)");
        auto& objective = dynamic_cast<AccumulateKillExperience&>(first(quest));
        Unit& killed = map.addUnit(1, 1, *test.killedOwner, "Alpha/Trooper");
        Unit* killer = test.killerOwner != nullptr ? &map.addUnit(2, 2, *test.killerOwner, "Alpha/Trooper") : nullptr;
        getWorld().getUnitManager().getListeners().send(UnitKilledMessage(killed, getWorld(), killer));
        EXPECT_EQ(objective.getAccumulatedExperience() > 0.0, test.counts);
        EXPECT_DOUBLE_EQ(objective.getAccumulatedExperience(), test.counts ? killed.getDeathExperience() : 0.0);
        getWorld().getUnitManager().remove(killed);
        if (killer != nullptr) {
            getWorld().getUnitManager().remove(*killer);
        }
        getWorld().getUnitManager().update(0.0);
    }
    // 8 by default.
    Quest& quest = start("<accumulateKillExperience/>");
    EXPECT_EQ(first(quest).getDescription(), "Gain experience in battle: 0/8");
}

TEST_F(ObjectiveTest, ProductionPerTurnTestsAtStartAndOnThePlayersUpdates)
{
    EXPECT_TRUE(first(start("<produceRequisitionsPerTurn/>")).isCompleted());

    Quest& quest = start(R"(<produceRequisitionsPerTurn count="10"/>)");
    Objective& objective = first(quest);
    EXPECT_FALSE(objective.isCompleted());
    resource::get<resource::RequisitionsPerTurn>(totals(*player)) = 12.4;
    getWorld().getPlayerManager().getListeners().send(PlayerUpdatedMessage(*rival, getWorld()));
    EXPECT_FALSE(objective.isCompleted());
    EXPECT_EQ(objective.getDescription(), "Produce 10 requisitions per turn: 12/10");
    getWorld().getPlayerManager().getListeners().send(PlayerUpdatedMessage(*player, getWorld()));
    EXPECT_TRUE(objective.isCompleted());

    // Without a city there is no loyalty from utopia, whatever the target.
    Quest& utopia = start(R"(<produceLoyaltyFromUtopiaPerTurn count="0"/>)");
    getWorld().getPlayerManager().getListeners().send(PlayerUpdatedMessage(*player, getWorld()));
    EXPECT_FALSE(first(utopia).isCompleted());
}

TEST_F(ObjectiveTest, ReachLevelWaitsForAnUpdateOfAUnitOfTheType)
{
    // Headquarters rise to level 3; troopers stay at 0.
    Unit& trooper = map.addUnit(1, 1, *player, "Alpha/Headquarters");
    trooper.setExperience(3.0, nullptr);
    ASSERT_EQ(trooper.getLevel(), 1);
    Unit& flyer = map.addUnit(2, 2, *player, "Alpha/Flyer");
    flyer.setExperience(30.0, nullptr);
    Unit& foreign = map.addUnit(3, 3, *rival, "Alpha/Headquarters");
    foreign.setExperience(30.0, nullptr);

    Quest& quest = start(R"(<reachLevel unitType="Alpha/Headquarters"/>)");
    Objective& objective = first(quest);
    EXPECT_FALSE(objective.isCompleted());
    EXPECT_NE(objective.getDescription().find("level 2: 0/1"), std::string::npos) << objective.getDescription();
    for (Unit* unit : {&flyer, &foreign}) {
        getWorld().getUnitManager().getListeners().send(UnitUpdatedMessage(*unit, getWorld()));
    }
    EXPECT_FALSE(objective.isCompleted());
    getWorld().getUnitManager().getListeners().send(UnitUpdatedMessage(trooper, getWorld()));
    EXPECT_TRUE(objective.isCompleted());
}

TEST_F(ObjectiveTest, ResearchCompletesOnThePlayersResearchOnly)
{
    const Upgrade& irrigation = getWorld().getUpgradeManager().get("Alpha/Irrigation");
    const Upgrade& ballistics = getWorld().getUpgradeManager().get("Alpha/Ballistics");
    const auto research = [this](Player& owner, const Upgrade& upgrade) {
        NotificationManager& manager = getWorld().getNotificationManager();
        auto& notification =
            manager.add(std::make_unique<GenericNotification<ResearchCompletedNotification>>(owner, upgrade));
        manager.getListeners().send(NotificationOccuredMessage<ResearchCompletedNotification>(notification));
    };

    Quest& quest = start(R"(<researchUpgrade upgrade="Alpha/Irrigation"/><researchUpgradeTier tier="10"/>)");
    Objective& upgrade = *quest.getStages()[0]->getObjectives()[0];
    Objective& tier = *quest.getStages()[0]->getObjectives()[1];
    research(*rival, irrigation);
    research(*rival, ballistics);
    EXPECT_FALSE(upgrade.isCompleted());
    EXPECT_FALSE(tier.isCompleted());
    research(*player, irrigation);
    EXPECT_TRUE(upgrade.isCompleted());
    EXPECT_FALSE(tier.isCompleted());
    research(*player, ballistics);
    EXPECT_TRUE(tier.isCompleted());
    EXPECT_TRUE(quest.isCompleted());

    // What is researched already completes at the start.
    player->getUpgrades().add(ballistics);
    Quest& again = start(R"(<researchUpgradeTier tier="11"/><researchUpgradeTier tier="12"/>)");
    EXPECT_TRUE(first(again).isCompleted());
    EXPECT_FALSE(again.getStages()[0]->getObjectives()[1]->isCompleted());
    EXPECT_EQ(again.getStages()[0]->getObjectives()[1]->getDescription(), "Research an upgrade of tier 12: 0/1");
}

TEST_F(ObjectiveTest, UnitObjectivesFollowTheUnitOfTheirToken)
{
    Unit& scout = map.addUnit(1, 1, *player, "Alpha/Trooper");
    scout.setToken(player->getToken() + "Scout");
    // A rival's unit of the same suffix is not the player's.
    Unit& foreign = map.addUnit(5, 5, *rival, "Alpha/Trooper");
    foreign.setToken(rival->getToken() + "Scout");

    Quest& quest = start(R"(<killUnitWithToken token="Scout" descriptionName="KillUnitWithTokenDescription"/>)");
    auto& objective = dynamic_cast<UnitObjective&>(first(quest));
    EXPECT_EQ(&objective.getUnit(), &scout);
    EXPECT_EQ(objective.getTiles(), std::vector<Tile*>{&map.tile(1, 1)});
    EXPECT_EQ(objective.getDescription(), "Kill " + scout.getName() + ": 0/1");

    // Saved by id in pass 2; an id that names no unit reads as none.
    ferun::core::Packet packet;
    for (int pass = 1; pass <= 2; ++pass) {
        getWorld().setSerializerState(pass, getWorld().getSerializerVersion());
        objective.serialize(packet);
    }
    const auto copy = first(*templates.back()).clone();
    for (int pass = 1; pass <= 2; ++pass) {
        getWorld().setSerializerState(pass, getWorld().getSerializerVersion());
        copy->deserialize(packet);
    }
    getWorld().setSerializerState(1, getWorld().getSerializerVersion());
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(dynamic_cast<UnitObjective&>(*copy).findUnit(), &scout);
    EXPECT_EQ(dynamic_cast<UnitObjective&>(*copy).getUnitName(), scout.getName());

    getWorld().getUnitManager().remove(foreign);
    getWorld().getUnitManager().update(0.0);
    EXPECT_FALSE(objective.isCompleted());
    getWorld().getUnitManager().remove(scout);
    getWorld().getUnitManager().update(0.0);
    EXPECT_TRUE(objective.isCompleted());
    // The unit is gone: nothing reads it any more.
    EXPECT_EQ(objective.findUnit(), nullptr);
    EXPECT_TRUE(objective.getTiles().empty());

    // No unit of the token: the start fails before anything listens.
    const std::string message = ferun::test::messageOf([this] { start(R"(<captureUnit token="Nobody"/>)"); });
    EXPECT_NE(message.find("No unit with token"), std::string::npos) << message;
}

TEST_F(ObjectiveTest, CaptureAndMoveIntoCityNeedTheirOwnCircumstances)
{
    Unit& prize = map.addUnit(1, 1, *rival, "Alpha/Trooper");
    prize.setToken(player->getToken() + "Prize");
    Unit& own = map.addUnit(2, 2, *player, "Alpha/Trooper");
    own.setToken(player->getToken() + "Own");
    Quest& quest = start(R"(<captureUnit token="Prize"/><moveUnitIntoCity token="Prize"/><captureUnit token="Own"/>)");
    Objective& capture = *quest.getStages()[0]->getObjectives()[0];
    Objective& move = *quest.getStages()[0]->getObjectives()[1];
    Objective& captureOwn = *quest.getStages()[0]->getObjectives()[2];

    // Between two other players, or from the player to itself: no capture.
    getWorld().getUnitManager().getListeners().send(UnitPlayerUpdatedMessage(prize, getWorld(), rival));
    EXPECT_FALSE(capture.isCompleted());
    getWorld().getUnitManager().getListeners().send(UnitPlayerUpdatedMessage(own, getWorld(), player));
    EXPECT_FALSE(captureOwn.isCompleted());
    prize.setPlayer(player);
    EXPECT_TRUE(capture.isCompleted());

    // Without a city there is nowhere to go.
    getWorld().getUnitManager().getListeners().send(UnitUpdatedMessage(prize, getWorld()));
    EXPECT_FALSE(move.isCompleted());
}

TEST_F(ObjectiveTest, ControlledCitiesCountFoundingsAndLossesDownToZero)
{
    const auto found = [this](Player& owner, int column, int row) -> City& {
        City& city = *getWorld().getCityManager().add(std::make_unique<City>(owner, map.tile(column, row)));
        city.found();
        return city;
    };
    City& home = found(*player, 1, 1);
    Quest& quest = start(R"(<controlCity count="3"/>)");
    auto& objective = dynamic_cast<ControlCity&>(ObjectiveTest::first(quest));
    EXPECT_EQ(objective.getProgress(), 1u);
    found(*rival, 4, 1);
    EXPECT_EQ(objective.getProgress(), 1u);
    const auto remove = [this](City& city) {
        getWorld().getCityManager().getListeners().send(CityRemovedMessage(city, getWorld()));
    };
    remove(home);
    remove(home);
    EXPECT_EQ(objective.getProgress(), 0u) << "a loss never counted stops at 0";
    found(*player, 7, 1);
    found(*player, 1, 5);
    EXPECT_FALSE(objective.isCompleted());
    found(*player, 4, 5);
    EXPECT_TRUE(objective.isCompleted());
    EXPECT_EQ(objective.getDescription(), "Control cities: 3/3");

    const auto tree = brennix::test::parseXML(R"(<controlCity count="0"/>)");
    quest::Stage stage(quest, 0);
    const std::string message = ferun::test::messageOf([&] { ObjectiveFactory::create(stage, *tree.begin()); });
    EXPECT_NE(message.find("data->count > 0"), std::string::npos) << message;
}

TEST_F(ObjectiveTest, OrdersCountOnlyTheNamedActionOfThePlayer)
{
    Unit& own = map.addUnit(1, 1, *player, "Alpha/Trooper");
    Unit& foreign = map.addUnit(4, 4, *rival, "Alpha/Trooper");
    const auto& prototypes = getWorld().getActionTypeManager().getAll();
    const auto different = std::find_if(prototypes.begin(), prototypes.end(), [&prototypes](const auto& prototype) {
        return prototype->getData().getName() != prototypes.front()->getData().getName();
    });
    ASSERT_NE(different, prototypes.end());
    action::Action& named = brennix::test::adoptAction(own, *prototypes.front());
    action::Action& other = brennix::test::adoptAction(own, **different);
    action::Action& foreignNamed = brennix::test::adoptAction(foreign, *prototypes[0]);
    Quest& quest = start(R"(<executeUnitOrder count="2" description="ExecuteUnitOrderDescription" name=")" +
                         named.getData().getName() + R"("/>)");
    auto& objective = dynamic_cast<ExecuteOrder&>(first(quest));
    const auto execute = [this](Unit& unit, action::Action& action) {
        getWorld().getUnitManager().getListeners().send(UnitExecuteOrderMessage(unit, Order(action, nullptr), getWorld()));
    };
    execute(own, other);
    execute(foreign, foreignNamed);
    EXPECT_EQ(objective.getExecutedCount(), 0u);
    execute(own, named);
    EXPECT_EQ(objective.getExecutedCount(), 1u);
    EXPECT_FALSE(objective.isCompleted());
    execute(own, named);
    EXPECT_TRUE(objective.isCompleted());
}

TEST_F(ObjectiveTest, OutpostsCountCapturesBothWays)
{
    Quest& quest = start(R"(<controlOutpost count="2"/>)");
    auto& objective = dynamic_cast<ControlOutpost&>(first(quest));
    EXPECT_EQ(objective.getControlledCount(), 0u);
    const auto capture = [this](Player& owner, Player* previous) {
        getWorld().getTileManager().getListeners().send(TileCapturedMessage(map.tile(3, 3), getWorld(), owner, previous));
    };
    capture(*rival, nullptr);
    EXPECT_EQ(objective.getControlledCount(), 0u);
    capture(*rival, player);
    EXPECT_EQ(objective.getControlledCount(), 0u) << "a loss never counted stops at 0";
    capture(*player, rival);
    EXPECT_EQ(objective.getDescription(), "Control outposts: 1/2");
    capture(*player, nullptr);
    EXPECT_TRUE(objective.isCompleted());
}

TEST_F(ObjectiveTest, AUnitThatMustStayThePlayersLosesTheGameWhenHandedOn)
{
    player->setTeam(1);
    rival->setTeam(2);
    player->setStartTile(&map.tile(1, 1));
    rival->setStartTile(&map.tile(6, 6));
    Unit& envoy = map.addUnit(1, 1, *player, "Alpha/Trooper");
    envoy.setToken(player->getToken() + "Envoy");
    Quest& quest = start(R"(<controlUnit token="Envoy"/><accumulateResearch count="5"/>)");
    Objective& control = first(quest);
    EXPECT_FALSE(control.isRequiringCompletion());

    getWorld().getUnitManager().getListeners().send(UnitPlayerUpdatedMessage(envoy, getWorld(), player));
    EXPECT_FALSE(player->isLost());
    envoy.setPlayer(rival);
    EXPECT_TRUE(player->isLost());
}

TEST_F(ObjectiveTest, AUnitThatMustStayThePlayersCompletesWithItsStage)
{
    Unit& envoy = map.addUnit(1, 1, *player, "Alpha/Trooper");
    envoy.setToken(player->getToken() + "Envoy");
    Quest& quest = start(R"(<controlUnit token="Envoy"/><accumulateResearch count="5"/>)");
    quest.getStages()[0]->getObjectives()[1]->complete();
    EXPECT_TRUE(first(quest).isCompleted());
    EXPECT_TRUE(quest.isCompleted());
    // No longer listening: the unit may change hands.
    envoy.setPlayer(rival);
    EXPECT_FALSE(player->isLost());
}

TEST_F(ObjectiveTest, ResearchFromExperienceCountsOnlyThePlayersUnits)
{
    Unit& own = map.addUnit(1, 1, *player, "Alpha/Trooper");
    Unit& foreign = map.addUnit(5, 5, *rival, "Alpha/Trooper");
    Quest& quest = start(R"(<generateResearchFromExperience count="2"/>)");
    auto& objective = dynamic_cast<GenerateResearchFromExperience&>(first(quest));
    const auto yield = [this](Unit& unit) {
        getWorld().getUnitManager().getListeners().send(UnitGeneratedResearchFromExperienceMessage(unit, getWorld(), 4.0));
    };
    yield(foreign);
    yield(foreign);
    EXPECT_EQ(objective.getProgress(), 0u);
    yield(own);
    EXPECT_EQ(objective.getDescription(), "Gain research from experience: 1/2");
    yield(own);
    EXPECT_TRUE(objective.isCompleted());
}

namespace {

// The objectives that set up the map around the player: a neutral player for their camps,
// spawns and guards, and a city of the player for them to gather around.
class MapObjectiveTest : public ObjectiveTest {
protected:
    MapObjectiveTest()
    {
        neutral = &map.addPlayer("Neutral", true);
        neutral->setNeutral(true);
        ferun::core::Random::seed(5);
    }

    City& found(Player& owner, int column, int row)
    {
        City& city = *getWorld().getCityManager().add(std::make_unique<City>(owner, map.tile(column, row)));
        city.found();
        return city;
    }

    void announceUpdate(Unit& unit) { getWorld().getUnitManager().getListeners().send(UnitUpdatedMessage(unit, getWorld())); }
    void announceKill(Unit& unit, Actor* killer)
    {
        getWorld().getUnitManager().getListeners().send(UnitKilledMessage(unit, getWorld(), killer));
    }
    void removeUnit(Unit& unit)
    {
        getWorld().getUnitManager().remove(unit);
        getWorld().getUnitManager().update(0.0);
    }
    std::vector<Unit*> unitsOf(const Player& owner) const
    {
        std::vector<Unit*> units;
        for (Unit* unit : getWorld().getUnitManager().getEntities()) {
            if (unit != nullptr && unit->findPlayer() == &owner) {
                units.push_back(unit);
            }
        }
        return units;
    }

    // The objective's passes 1 and 2 read into a clone of the template's objective.
    std::unique_ptr<Objective> roundTrip(const Objective& objective, Quest& quest)
    {
        ferun::core::Packet packet;
        for (int pass = 1; pass <= 2; ++pass) {
            getWorld().setSerializerState(pass, getWorld().getSerializerVersion());
            objective.serialize(packet);
        }
        auto copy = objective.clone();
        copy->setStage(*quest.getStages()[0]);
        for (int pass = 1; pass <= 2; ++pass) {
            getWorld().setSerializerState(pass, getWorld().getSerializerVersion());
            copy->deserialize(packet);
        }
        getWorld().setSerializerState(1, getWorld().getSerializerVersion());
        EXPECT_TRUE(packet.isValid());
        EXPECT_EQ(packet.getRemainingSize(), 0u);
        // A copy joins the lists its source is in; this one only shows what was read.
        copy->removeFromListeners();
        return copy;
    }

    Player* neutral = nullptr;
};

} // namespace

TEST_F(MapObjectiveTest, FactoryMakesEveryMapKind)
{
    const std::vector<std::pair<std::string, std::type_index>> kinds = {
        {"claimLumveyGateWithMiravelle", typeid(GenericObjective<ClaimLumveyGateWithMiravelle>)},
        {"clearHolySite", typeid(GenericObjective<ClearHolySite>)},
        {"clearInfestation", typeid(GenericObjective<ClearInfestation>)},
        {"defendTileWithEntrance", typeid(GenericObjective<DefendTileWithEntrance>)},
        {"deployFortress", typeid(GenericObjective<DeployFortress>)},
        {"destroySpawnedCity", typeid(GenericObjective<DestroySpawnedCity>)},
        {"exploreDepths", typeid(GenericObjective<ExploreDepths>)},
        {"foundCity", typeid(GenericObjective<FoundCity>)},
        {"foundCityNearEntrance", typeid(GenericObjective<FoundCityNearEntrance>)},
        {"foundCityOnOssurnTomb", typeid(GenericObjective<FoundCityOnOssurnTomb>)},
        {"infiltrateCamp", typeid(GenericObjective<InfiltrateCamp>)},
        {"keepAvatarOfSarnekAlive", typeid(GenericObjective<KeepAvatarOfSarnekAlive>)},
        {"keepLumveyGateAlive", typeid(GenericObjective<KeepLumveyGateAlive>)},
        {"keepUnitAlive", typeid(GenericObjective<KeepUnitAlive>)},
        {"killBoneharrower", typeid(GenericObjective<KillBoneharrower>)},
        {"killCamp", typeid(GenericObjective<KillCamp>)},
        {"killCampWithCarvossitCrown", typeid(GenericObjective<KillCampWithCarvossitCrown>)},
        {"killCampWithCogmendant", typeid(GenericObjective<KillCampWithCogmendant>)},
        {"killCampWithDeceiver", typeid(GenericObjective<KillCampWithDeceiver>)},
        {"killCampWithLumveyGate", typeid(GenericObjective<KillCampWithLumveyGate>)},
        {"killCampWithMorthavelsir", typeid(GenericObjective<KillCampWithMorthavelsir>)},
        {"killCampWithRebelOssurnArmy", typeid(GenericObjective<KillCampWithRebelOssurnArmy>)},
        {"killCampWithStrongholdOfVantrels", typeid(GenericObjective<KillCampWithStrongholdOfVantrels>)},
        {"killSpawnedUnits", typeid(GenericObjective<KillSpawnedUnits>)},
        {"killUnit", typeid(GenericObjective<KillUnit>)},
        {"recoverUnit", typeid(GenericObjective<RecoverUnit>)},
        {"recoverVantecrine", typeid(GenericObjective<RecoverVantecrine>)},
        {"surviveAgainstAll", typeid(GenericObjective<SurviveAgainstAll>)},
        {"surviveInvasion", typeid(GenericObjective<SurviveInvasion>)},
        {"visitTile", typeid(GenericObjective<VisitTile>)},
        {"visitTileEclipseCultist", typeid(GenericObjective<VisitTileEclipseCultist>)},
        {"visitTileMorthavelsir", typeid(GenericObjective<VisitTileMorthavelsir>)},
        {"visitTileOstreli", typeid(GenericObjective<VisitTileOstreli>)},
    };
    Quest quest(getWorld());
    quest::Stage stage(quest, 0);
    for (const auto& [key, type] : kinds) {
        const auto tree = brennix::test::parseXML("<" + key + "/>");
        const auto objective = ObjectiveFactory::create(stage, *tree.begin());
        EXPECT_EQ(std::type_index(typeid(*objective)), type) << key;
        EXPECT_EQ(std::type_index(typeid(*objective->clone())), type) << key;
    }
    // Bases without a key of their own, and data that cannot work, are refused as they load.
    for (const std::string xml : {"<defendTile/>", "<campObjective/>", "<spawnedUnitsObjective/>", "<surviveInvasion waves=\"0\"/>",
                                  "<recoverVantecrine count=\"0\"/>"}) {
        const auto tree = brennix::test::parseXML(xml);
        EXPECT_THROW(ObjectiveFactory::create(stage, *tree.begin()), std::exception) << xml;
    }
}

TEST_F(MapObjectiveTest, KillsCountOnlyTheChosenVictimsOfThePlayersUnits)
{
    struct Case {
        std::string xml;
        Player* victimOwner;
        std::string victimType;
        Player* killerOwner;
        bool counts;
    };
    const std::vector<Case> cases = {
        {R"(<killUnit unitType="Alpha/Flyer"/>)", rival, "Alpha/Flyer", player, true},
        {R"(<killUnit unitType="Alpha/Flyer"/>)", rival, "Alpha/Trooper", player, false},
        // Another killer, the player's own unit, or no known killer.
        {R"(<killUnit unitType="Alpha/Flyer"/>)", neutral, "Alpha/Flyer", rival, false},
        {R"(<killUnit unitType="Alpha/Flyer"/>)", player, "Alpha/Flyer", player, false},
        {R"(<killUnit unitType="Alpha/Flyer"/>)", rival, "Alpha/Flyer", nullptr, false},
        // Natives: any unit of the neutral player, and still the type of other players.
        {R"(<killUnit native="1" unitType="Alpha/Flyer"/>)", neutral, "Alpha/Trooper", player, true},
        {R"(<killUnit native="1" unitType="Alpha/Flyer"/>)", rival, "Alpha/Flyer", player, true},
        {R"(<killUnit native="1"/>)", rival, "Alpha/Trooper", player, false},
        {R"(<killUnit/>)", neutral, "Alpha/Trooper", player, false},
    };
    for (const Case& test : cases) {
        Quest& quest = start(test.xml);
        auto& objective = dynamic_cast<KillUnit&>(first(quest));
        Unit& victim = map.addUnit(1, 1, *test.victimOwner, test.victimType);
        Unit* killer = test.killerOwner != nullptr ? &map.addUnit(2, 2, *test.killerOwner, "Alpha/Trooper") : nullptr;
        announceKill(victim, killer);
        EXPECT_EQ(objective.isCompleted(), test.counts) << test.xml << " " << test.victimType;
        removeUnit(victim);
        if (killer != nullptr) {
            removeUnit(*killer);
        }
    }

    Quest& quest = start(R"(<killUnit count="2" unitType="Alpha/Flyer" highlight="1"/>)");
    auto& objective = dynamic_cast<KillUnit&>(first(quest));
    Unit& hunter = map.addUnit(2, 2, *player, "Alpha/Trooper");
    Unit& prey = map.addUnit(4, 4, *rival, "Alpha/Flyer");
    map.addUnit(5, 5, *player, "Alpha/Flyer");
    EXPECT_EQ(objective.getTiles(), std::vector<Tile*>{&map.tile(4, 4)}) << "only enemies are highlighted";
    announceKill(prey, &hunter);
    EXPECT_EQ(objective.getProgress(), 1u);
    EXPECT_FALSE(objective.isCompleted());
    EXPECT_EQ(objective.getDescription(), "Kill " + prey.getType().getLocalizedName() + ": 1/2");
    const auto copy = roundTrip(objective, quest);
    EXPECT_EQ(dynamic_cast<KillUnit&>(*copy).getProgress(), 1u);
    announceKill(prey, &hunter);
    EXPECT_TRUE(objective.isCompleted());
}

TEST_F(MapObjectiveTest, SpawnedUnitsAreDealtWithOnceEachAndForgottenWhenGone)
{
    found(*player, 1, 1);
    Quest& quest = start(R"(<killSpawnedUnits count="3" unitType="Alpha/Trooper"/><recoverUnit count="2" unitType="Alpha/Flyer"/>)");
    auto& kill = dynamic_cast<SpawnedUnitsObjective&>(first(quest));
    auto& recover = dynamic_cast<SpawnedUnitsObjective&>(*quest.getStages()[0]->getObjectives()[1]);
    const std::vector<Unit*> targets = kill.findPendingUnits();
    const std::vector<Unit*> lost = recover.findPendingUnits();
    ASSERT_EQ(targets.size(), 3u);
    ASSERT_EQ(lost.size(), 2u);
    for (const Unit* unit : targets) {
        EXPECT_EQ(unit->findPlayer(), neutral);
        EXPECT_EQ(unit->getQuestPlayer(), player);
        EXPECT_EQ(unit->getType().getName(), "Alpha/Trooper");
    }
    // One per tile, and only the player may take the lost.
    EXPECT_NE(targets[0]->findTile(), targets[1]->findTile());
    for (const Unit* unit : lost) {
        EXPECT_TRUE(unit->isCapturable());
        EXPECT_TRUE(unit->isCapturableBy(*player, false));
        EXPECT_FALSE(unit->isCapturableBy(*rival, false));
        EXPECT_EQ(unit->getQuestPlayer(), nullptr);
    }
    EXPECT_EQ(kill.getTiles().size(), 3u);

    // Killed by anyone.
    Unit& stranger = map.addUnit(7, 7, *rival, "Alpha/Trooper");
    announceKill(*targets[0], &stranger);
    EXPECT_EQ(kill.getDescription(), "Kill the intruders: 1/3");
    const auto copy = roundTrip(kill, quest);
    EXPECT_EQ(dynamic_cast<SpawnedUnitsObjective&>(*copy).getDoneUnits().size(), 1u);
    EXPECT_EQ(dynamic_cast<SpawnedUnitsObjective&>(*copy).getPendingUnits().size(), 2u);
    removeUnit(*targets[0]);
    EXPECT_EQ(kill.getDescription(), "Kill the intruders: 1/3") << "the dead still count once gone";
    // A unit that leaves without being killed no longer needs killing.
    removeUnit(*targets[1]);
    EXPECT_EQ(kill.getDescription(), "Kill the intruders: 1/2");
    announceKill(*targets[2], nullptr);
    EXPECT_TRUE(kill.isCompleted());

    // A capture by another player does not count, the player's does.
    lost[0]->setPlayer(rival);
    EXPECT_EQ(recover.getPendingUnits().size(), 2u);
    lost[1]->setPlayer(player);
    EXPECT_EQ(recover.getDescription(), "Recover the lost: 1/2");
    removeUnit(*lost[0]);
    EXPECT_TRUE(recover.isCompleted());

    // Data the start cannot work with.
    for (const std::string xml : {"<killSpawnedUnits count=\"2\"/>", "<recoverUnit unitType=\"Alpha/Flyer\"/>"}) {
        const std::string message = ferun::test::messageOf([&] { start(xml); });
        EXPECT_NE(message.find("Assertion"), std::string::npos) << xml << " " << message;
    }
}

TEST_F(MapObjectiveTest, AKeptUnitThatDiesLosesTheGame)
{
    player->setStartTile(&map.tile(1, 1));
    rival->setStartTile(&map.tile(6, 6));
    Unit& hero = map.addUnit(1, 1, *player, "Alpha/Trooper");
    hero.setToken(player->getToken() + "Hero");
    Unit& other = map.addUnit(2, 2, *player, "Alpha/Trooper");
    Quest& quest = start(R"(<keepUnitAlive token="Hero"/><accumulateResearch count="5"/>)");
    auto& keep = dynamic_cast<KeepUnitAlive&>(first(quest));
    EXPECT_FALSE(keep.isRequiringCompletion());
    EXPECT_EQ(keep.getDescription(), "Keep " + hero.getName() + " alive");
    announceKill(other, nullptr);
    EXPECT_FALSE(player->isLost());
    announceKill(hero, nullptr);
    EXPECT_TRUE(player->isLost());
    EXPECT_EQ(keep.getDescription(), "");
    EXPECT_TRUE(keep.getTiles().empty());
}

TEST_F(MapObjectiveTest, AGateToKeepIsHandedToThePlayerAndTheAvatarIsTheFirst)
{
    Unit& gate = map.addUnit(3, 3, *neutral, "Oravi/LumveyGate", {"Invulnerable"});
    gate.setToken(player->getToken() + "Gate");
    Quest& quest = start(R"(<keepLumveyGateAlive token="Gate"/><accumulateResearch count="5"/>)");
    EXPECT_EQ(gate.findPlayer(), player);
    EXPECT_EQ(gate.getTraits().find("Invulnerable"), nullptr);
    EXPECT_EQ(&dynamic_cast<KeepUnitAlive&>(first(quest)).getUnit(), &gate);
    // The stage completes the keeping with it.
    quest.getStages()[0]->getObjectives()[1]->complete();
    EXPECT_TRUE(first(quest).isCompleted());

    const std::string message = ferun::test::messageOf([this] { start("<keepAvatarOfSarnekAlive/>"); });
    EXPECT_NE(message.find("Assertion \"unit\" failed."), std::string::npos) << message;
    map.addUnit(5, 5, *rival, "Oravi/AvatarOfSarnek");
    Unit& avatar = map.addUnit(4, 4, *player, "Oravi/AvatarOfSarnek");
    map.addUnit(6, 6, *player, "Oravi/AvatarOfSarnek");
    Quest& again = start("<keepAvatarOfSarnekAlive/>");
    EXPECT_EQ(&dynamic_cast<KeepUnitAlive&>(first(again)).getUnit(), &avatar);
}

TEST_F(MapObjectiveTest, ArtefactsCountWhateverWayTheyCome)
{
    ItemTypeManager& items = getWorld().getItemTypeManager();
    Item& relic = *getWorld().getItemManager().add(std::make_unique<Item>(items.get("Relic")));
    player->addUnclaimedItem(relic);
    Unit& artefact = map.addUnit(4, 4, *rival, "Alpha/Trooper", {"Artefact"});
    // Ignored keys: the objective stays required and visible.
    Quest& quest = start(R"(<recoverVantecrine count="3" requiringCompletion="0" visible="0"/>)");
    auto& objective = dynamic_cast<RecoverVantecrine&>(first(quest));
    EXPECT_TRUE(objective.isRequiringCompletion());
    EXPECT_TRUE(objective.getData().visible);
    EXPECT_EQ(objective.getProgress(), 1u);
    artefact.setPlayer(player);
    EXPECT_EQ(objective.getDescription(), "Recover artefacts: 2/3");
    artefact.setPlayer(rival);
    EXPECT_EQ(objective.getProgress(), 1u);
    const auto sell = [this](Item& item) {
        getWorld().getPlayerManager().getListeners().send(PlayerItemRemovedMessage(*player, getWorld(), item));
    };
    sell(relic);
    sell(relic);
    EXPECT_EQ(objective.getProgress(), 0u) << "a sale never counted stops at 0";
    Item& medkit = *getWorld().getItemManager().add(std::make_unique<Item>(items.get("Medkit")));
    for (Item* item : {&medkit, &relic, &relic}) {
        getWorld().getPlayerManager().getListeners().send(PlayerItemAddedMessage(*player, getWorld(), *item));
    }
    EXPECT_EQ(objective.getProgress(), 2u);
    artefact.setPlayer(player);
    EXPECT_TRUE(objective.isCompleted());
}

TEST_F(MapObjectiveTest, MilitaryStrengthCountsLivingUnitsThatMove)
{
    EXPECT_DOUBLE_EQ(player->getMilitaryStrength(), 0.0);
    Unit& trooper = map.addUnit(1, 1, *player, "Alpha/Trooper");
    Unit& flyer = map.addUnit(2, 2, *player, "Alpha/Flyer");
    map.addUnit(3, 3, *rival, "Alpha/Flyer");
    EXPECT_DOUBLE_EQ(player->getMilitaryStrength(), trooper.getCurrentValue() + flyer.getCurrentValue());
    flyer.setHitpoints(0.0);
    EXPECT_DOUBLE_EQ(player->getMilitaryStrength(), trooper.getCurrentValue());
    const City& city = found(*player, 5, 5);
    ASSERT_GT(city.getHeadquartersUnit().getCurrentValue(), 0.0);
    EXPECT_DOUBLE_EQ(player->getMilitaryStrength(), trooper.getCurrentValue()) << "a headquarters holds its ground";
}
