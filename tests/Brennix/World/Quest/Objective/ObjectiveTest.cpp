#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/City/Tactic.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Message/Boneharrower.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Message/Events.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/QuestNotification.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Quest/Objective/Unit/AccumulateKillExperience.h"
#include "Brennix/World/Quest/Objective/GenericObjective.h"
#include "Brennix/World/Quest/Objective/ObjectiveFactory.h"
#include "Brennix/World/Quest/Objective/ObjectiveKinds.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Notification/ResearchCompletedNotification.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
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
    ObjectiveTest() : world(makeWorld(data)), map(getWorld(), 8, 8)
    {
        player = &map.addPlayer("Alpha");
        rival = &map.addPlayer("Alpha", true);
        map.finish();
    }

    // The map's types and a faction of the Vows, whose cities' loyalty one objective watches.
    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
    {
        directory.write("Factions/VowsOfValsennet.xml", R"(<faction food="1" production="1" loyalty="1"/>)");
        directory.write("Cities/VowsOfValsennet.xml", "<city/>");
        directory.write("Features/VowsOfValsennetCity.xml", R"(<feature category="Building"/>)");
        directory.write("Units/VowsOfValsennet/Headquarters.xml", R"(<unit>
	<modifiers><modifier><effects><hitpointsMax base="20"/></effects></modifier></modifiers>
	<traits><trait name="Headquarters"/></traits>
</unit>)");
        directory.write("Buildings/VowsOfValsennet/Headquarters.xml", "<building disablable=\"0\"/>");
        directory.write("Buildings/VowsOfValsennet/Construction.xml", "<building disablable=\"0\"/>");
        return TestMap::makeWorld(directory);
    }

    World& getWorld() const { return world->get(); }

    City& found(Player& owner, int column, int row) const
    {
        City& city = *getWorld().getCityManager().add(std::make_unique<City>(owner, map.tile(column, row)));
        city.found();
        return city;
    }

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

    // An action made from the element and owned by the actor, as a type gives its actors theirs.
    action::Action& give(Actor& actor, const std::string& xml) const
    {
        const auto tree = brennix::test::parseXML(xml);
        std::unique_ptr<action::Action> made = getWorld().getActionFactory().create(*tree.begin());
        made->setActor(&actor);
        action::Action& added = *getWorld().getActionManager().add(std::move(made));
        actor.getActions().insert(added);
        return added;
    }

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
        {"activateCanticle", typeid(GenericObjective<ActivateCanticle>)},
        {"activatePraxival", typeid(GenericObjective<ActivatePraxival>)},
        {"activateSacredRite", typeid(GenericObjective<ActivateSacredRite>)},
        {"activateTactic", typeid(GenericObjective<ActivateTactic>)},
        {"constructBuilding", typeid(GenericObjective<ConstructBuilding>)},
        {"constructBuildingOnSameTile", typeid(GenericObjective<ConstructBuildingOnSameTile>)},
        {"constructFeature", typeid(GenericObjective<ConstructFeature>)},
        {"produceUnit", typeid(GenericObjective<ProduceUnit>)},
        {"scanTiles", typeid(GenericObjective<ScanTiles>)},
        {"startEdict", typeid(GenericObjective<StartEdict>)},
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

    Quest& quest = start(R"(<researchUpgrade upgrade="Alpha/Irrigation"/><researchUpgradeTier tier="3"/>)");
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
    Quest& again = start(R"(<researchUpgradeTier tier="3"/><researchUpgradeTier tier="4"/>)");
    EXPECT_TRUE(first(again).isCompleted());
    EXPECT_FALSE(again.getStages()[0]->getObjectives()[1]->isCompleted());
    EXPECT_EQ(again.getStages()[0]->getObjectives()[1]->getDescription(), "Research an upgrade of tier 4: 0/1");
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

TEST_F(ObjectiveTest, TacticObjectivesCompleteOnTheirKindOfTacticOnly)
{
    const auto make = [this](const std::string& xml) {
        const auto tree = brennix::test::parseXML(xml);
        auto made = getWorld().getActionFactory().create(*tree.begin());
        return std::unique_ptr<action::Tactic>(&dynamic_cast<action::Tactic&>(*made.release()));
    };
    const auto tactic = make("<tactic/>");
    const auto canticle = make("<canticle/>");
    const auto praxival = make("<praxival/>");
    struct Case {
        std::string xml;
        const action::Tactic* tactic;
        Player* owner;
        bool completes;
    };
    const std::vector<Case> cases = {
        {"<activateTactic/>", tactic.get(), player, true},
        {"<activateTactic/>", praxival.get(), player, true},
        {"<activateTactic/>", tactic.get(), rival, false},
        {"<activateCanticle/>", canticle.get(), player, true},
        {"<activateCanticle/>", praxival.get(), player, false},
        {"<activateCanticle/>", tactic.get(), player, false},
        {"<activateCanticle/>", canticle.get(), rival, false},
        {"<activatePraxival/>", praxival.get(), player, true},
        {"<activatePraxival/>", canticle.get(), player, false},
        {"<activatePraxival/>", praxival.get(), rival, false},
        {R"(<activateSacredRite count="1"/>)", canticle.get(), player, true},
        {R"(<activateSacredRite count="1"/>)", tactic.get(), rival, false},
        // Three by default.
        {"<activateSacredRite/>", tactic.get(), player, false},
    };
    for (const Case& test : cases) {
        Quest& quest = start(test.xml);
        getWorld().getPlayerManager().getListeners().send(
            PlayerTacticActivatedMessage(*test.owner, getWorld(), *test.tactic));
        EXPECT_EQ(first(quest).isCompleted(), test.completes) << test.xml << " " << test.tactic->getData().getName();
    }

    // The litany stands in for a canticle when the player's order of it begins.
    Quest& litany = start("<activateCanticle/>");
    action::Action& other = give(*rival, R"(<skip name="Torvaskelandrites/LitanyOfTheFulminar"/>)");
    rival->setOrder(Order(other, nullptr));
    action::Action& skip = give(*player, "<skip/>");
    player->setOrder(Order(skip, nullptr));
    EXPECT_FALSE(first(litany).isCompleted());
    action::Action& own = give(*player, R"(<skip name="Torvaskelandrites/LitanyOfTheFulminar"/>)");
    player->setOrder(Order(own, nullptr));
    EXPECT_TRUE(first(litany).isCompleted());
}

TEST_F(ObjectiveTest, SacredRitesCountEveryTacticOfThePlayerAcrossASave)
{
    const auto tree = brennix::test::parseXML("<praxival/>");
    const std::unique_ptr<action::Action> made = getWorld().getActionFactory().create(*tree.begin());
    const auto& praxival = dynamic_cast<const action::Tactic&>(*made);
    Quest& quest = start(R"(<activateSacredRite count="2"/>)");
    auto& objective = dynamic_cast<ActivateSacredRite&>(first(quest));
    getWorld().getPlayerManager().getListeners().send(PlayerTacticActivatedMessage(*player, getWorld(), praxival));
    EXPECT_EQ(objective.getDescription(), "Activate tactics: 1/2");

    ferun::core::Packet packet;
    getWorld().setSerializerState(1, getWorld().getSerializerVersion());
    objective.serialize(packet);
    const auto copy = first(*templates.back()).clone();
    copy->setStage(*quest.getStages()[0]);
    copy->deserialize(packet);
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(packet.getRemainingSize(), 0u);
    EXPECT_EQ(dynamic_cast<ActivateSacredRite&>(*copy).getProgress(), 1u);

    getWorld().getPlayerManager().getListeners().send(PlayerTacticActivatedMessage(*player, getWorld(), praxival));
    EXPECT_TRUE(objective.isCompleted());

    Quest stub(getWorld());
    quest::Stage stage(stub, 0);
    const auto zero = brennix::test::parseXML(R"(<activateSacredRite count="0"/>)");
    const std::string message = ferun::test::messageOf([&] { ObjectiveFactory::create(stage, *zero.begin()); });
    EXPECT_NE(message.find("data->count > 0"), std::string::npos) << message;
}

TEST_F(ObjectiveTest, ProducedUnitsCountWhatTheyAskForFromTheStartOrFromNowOn)
{
    map.addUnit(1, 1, *player, "Alpha/Trooper", {"Veteran"});
    map.addUnit(2, 1, *player, "Alpha/Trooper");
    map.addUnit(3, 1, *player, "Alpha/Flyer");
    map.addUnit(4, 1, *rival, "Alpha/Trooper", {"Veteran"});
    struct Case {
        std::string xml;
        std::uint32_t progress;
        bool completed;
    };
    const std::vector<Case> cases = {
        {"<produceUnit/>", 1, true},
        {R"(<produceUnit count="3"/>)", 3, true},
        {R"(<produceUnit count="4"/>)", 3, false},
        {R"(<produceUnit count="2" ignoreExisting="1"/>)", 0, false},
        {R"(<produceUnit count="5" unitType="Alpha/Trooper"/>)", 2, false},
        {R"(<produceUnit count="5" traitType="Veteran"/>)", 1, false},
        {R"(<produceUnit count="5" unitType="Alpha/Flyer" traitType="Veteran"/>)", 0, false},
    };
    for (const Case& test : cases) {
        auto& objective = dynamic_cast<ProduceUnit&>(first(start(test.xml)));
        EXPECT_EQ(objective.getProgress(), test.progress) << test.xml;
        EXPECT_EQ(objective.isCompleted(), test.completed) << test.xml;
    }

    Quest& quest = start(R"(<produceUnit count="2" unitType="Alpha/Trooper" ignoreExisting="1"/>)");
    auto& objective = dynamic_cast<ProduceUnit&>(first(quest));
    const auto produce = [this](Player& owner, const std::string& type, int column) {
        Unit& unit = map.addUnit(column, 5, owner, type);
        getWorld().getUnitManager().getListeners().send(UnitProducedMessage(unit, getWorld()));
    };
    produce(*rival, "Alpha/Trooper", 1);
    produce(*player, "Alpha/Flyer", 2);
    EXPECT_EQ(objective.getProgress(), 0u);
    produce(*player, "Alpha/Trooper", 3);
    const std::string trooper = getWorld().getUnitTypeManager().get("Alpha/Trooper").getLocalizedName();
    EXPECT_EQ(objective.getDescription(), "Command units of the kind " + trooper + ": 1/2");
    produce(*player, "Alpha/Trooper", 4);
    EXPECT_TRUE(objective.isCompleted());
    // Without type or trait the plain text.
    EXPECT_EQ(first(start(R"(<produceUnit count="9"/>)")).getDescription(), "Command units: 6/9");
}

TEST_F(ObjectiveTest, AnEdictIsAnyOrderBegunByACityOfThePlayer)
{
    const auto found = [this](Player& owner, int column, int row) -> City& {
        City& city = *getWorld().getCityManager().add(std::make_unique<City>(owner, map.tile(column, row)));
        city.found();
        return city;
    };
    City& own = found(*player, 1, 1);
    City& foreign = found(*rival, 5, 5);
    Quest& quest = start("<startEdict/>");
    getWorld().getCityManager().getListeners().send(CityOrderBegunMessage(foreign, getWorld()));
    EXPECT_FALSE(first(quest).isCompleted());
    EXPECT_EQ(first(quest).getDescription(), "Proclaim an edict in one of your cities: 0/1");
    getWorld().getCityManager().getListeners().send(CityOrderBegunMessage(own, getWorld()));
    EXPECT_TRUE(first(quest).isCompleted());
}

// Influence won in fights counts at once, on top of the income, and only the player's own.
TEST_F(ObjectiveTest, InfluenceFromFightsCountsAtOnceForThePlayerOnly)
{
    Quest& quest = start(R"(<accumulateInfluence count="10"/>)");
    auto& objective = dynamic_cast<AccumulateResources&>(first(quest));
    PlayerManager& players = getWorld().getPlayerManager();
    players.getListeners().send(PlayerGainedInfluenceFromCombatMessage(*rival, getWorld(), 8.0));
    EXPECT_EQ(objective.getAccumulated(), 0.0);
    players.getListeners().send(PlayerGainedInfluenceFromCombatMessage(*player, getWorld(), 4.0));
    EXPECT_EQ(objective.getAccumulated(), 4.0);
    resource::get<resource::InfluencePerTurn>(totals(*player)) = 3.0;
    objective.processTurn();
    EXPECT_EQ(objective.getAccumulated(), 7.0);
    players.getListeners().send(PlayerGainedInfluenceFromCombatMessage(*player, getWorld(), 4.0));
    EXPECT_TRUE(objective.isCompleted());
    EXPECT_EQ(objective.getAccumulated(), 10.0);
}

// An emptied world's quests hear nothing more, though the players that keep them stay.
// An emptied world's quests hear nothing more, though the players that keep them stay.
TEST_F(ObjectiveTest, ClearingTheWorldDetachesTheQuests)
{
    Quest& quest = start(R"(<accumulateInfluence count="10"/>)");
    auto& objective = dynamic_cast<AccumulateResources&>(first(quest));
    const auto gain = [this] {
        getWorld().getPlayerManager().getListeners().send(PlayerGainedInfluenceFromCombatMessage(*player, getWorld(), 4.0));
    };
    gain();
    ASSERT_EQ(objective.getAccumulated(), 4.0) << "the quest hears the world before the clear";
    getWorld().clear(false);
    gain();
    EXPECT_EQ(objective.getAccumulated(), 4.0);
    EXPECT_FALSE(objective.isCompleted());
}

// A city's orders of the named action count as they begin, the player's only; the count
// completes it.
TEST_F(ObjectiveTest, ACitysOrdersOfTheNamedActionCountAsTheyBegin)
{
    City& own = found(*player, 1, 1);
    City& foreign = found(*rival, 5, 5);
    action::Action& decree = give(own, R"(<sleep name="Decree"/>)");
    action::Action& other = give(own, R"(<sleep name="Census"/>)");
    action::Action& foreignDecree = give(foreign, R"(<sleep name="Decree"/>)");
    Quest& quest = start(R"(<executeCityOrder count="2" description="ExecuteUnitOrderDescription" name="Decree"/>)");
    auto& objective = dynamic_cast<ExecuteOrder&>(first(quest));
    foreign.setOrder(Order(foreignDecree, nullptr));
    own.setOrder(Order(other, nullptr));
    EXPECT_EQ(objective.getExecutedCount(), 0u);
    own.setOrder(Order(decree, nullptr));
    EXPECT_EQ(objective.getExecutedCount(), 1u);
    EXPECT_FALSE(objective.isCompleted());
    own.setOrder(Order(other, nullptr));
    own.setOrder(Order(decree, nullptr));
    EXPECT_TRUE(objective.isCompleted());
}

// The unit of the token is activated when it begins an order of the action "Activate"; another
// unit's activation and the unit's other orders leave the objective open.
TEST_F(ObjectiveTest, TheUnitOfTheTokenIsActivatedWhenItBeginsItsActivation)
{
    Unit& dormant = map.addUnit(1, 1, *player, "Alpha/Trooper");
    dormant.setToken(player->getToken() + "Dormant");
    Unit& other = map.addUnit(4, 4, *player, "Alpha/Trooper");
    action::Action& activate = give(dormant, "<activate/>");
    action::Action& sleep = give(dormant, "<sleep/>");
    action::Action& othersActivation = give(other, "<activate/>");
    Quest& quest = start(R"(<activateUnit token="Dormant"/>)");
    Objective& objective = first(quest);
    other.setOrder(Order(othersActivation, nullptr));
    dormant.setOrder(Order(sleep, nullptr));
    EXPECT_FALSE(objective.isCompleted());
    dormant.setOrder(Order(activate, nullptr));
    EXPECT_TRUE(objective.isCompleted());
}

// Rapid Rise is an order carried out at once on a building group; it counts while the group's
// current order produces a warrior, whoever owns the group, and only when carried out.
TEST_F(ObjectiveTest, RapidRiseCountsWhenCarriedOutOnAWarriorsProduction)
{
    const auto groupOf = [this](Player& owner, int column, int row) -> BuildingGroup& {
        return *found(owner, column, row).getBuildingGroups().front();
    };
    BuildingGroup& own = groupOf(*player, 1, 1);
    BuildingGroup& foreign = groupOf(*rival, 5, 5);
    action::Action& warrior = give(own, R"(<sleep name="ProduceUnit/Ossurns/Warrior"/>)");
    action::Action& other = give(own, R"(<sleep name="ProduceUnit/Ossurns/Thrall"/>)");
    action::Action& foreignWarrior = give(foreign, R"(<sleep name="ProduceUnit/Ossurns/Warrior"/>)");
    action::Action& rise = give(own, R"(<skip name="RapidRise"/>)");
    Quest& quest = start("<invokeRapidRiseOnWarrior/>");
    Objective& objective = first(quest);
    const auto carryOut = [this, &rise](BuildingGroup& group) {
        getWorld().getBuildingGroupManager().getListeners().send(
            BuildingGroupOrderExecutedMessage(group, Order(rise, nullptr), getWorld()));
    };
    own.setOrder(Order(other, nullptr));
    carryOut(own);
    EXPECT_FALSE(objective.isCompleted()) << "another production";
    own.setOrder(Order(warrior, nullptr));
    getWorld().getBuildingGroupManager().getListeners().send(BuildingGroupOrderEndedMessage(own, getWorld()));
    EXPECT_FALSE(objective.isCompleted()) << "begun and ended, never hurried";
    carryOut(own);
    EXPECT_TRUE(objective.isCompleted());

    Quest& again = start("<invokeRapidRiseOnWarrior/>");
    foreign.setOrder(Order(foreignWarrior, nullptr));
    carryOut(foreign);
    EXPECT_TRUE(first(again).isCompleted()) << "any group's warrior counts";
}

// The loyalty of a city of the Vows is checked once a turn: the first city whose headquarters is
// the Vows' and whose loyalty reaches the minimum completes it.
TEST_F(ObjectiveTest, LoyaltyIsRaisedInACityOfTheVows)
{
    Player& vows = map.addPlayer("VowsOfValsennet");
    // A city taken from Alpha keeps its headquarters: it never counts, whatever its loyalty.
    City& taken = found(*player, 1, 1);
    taken.setPlayer(&vows);
    City& temple = found(vows, 5, 5);
    ASSERT_EQ(temple.getHeadquartersBuilding().getType().getName(), "VowsOfValsennet/Headquarters");
    const auto setLoyalty = [](City& city, double value) {
        resource::get<resource::Loyalty>(resource::block<resource::Resources>(city.getResources())) = value;
    };
    const auto tree = brennix::test::parseXML(R"(<quest name="Test"><stages><stage><objectives><raiseLoyalty min="8"/>
        </objectives></stage></stages></quest>)");
    templates.push_back(std::make_unique<Quest>(getWorld()));
    templates.back()->deserialize(*tree.begin());
    Quest& quest = vows.getQuests().startQuest(*templates.back());
    Objective& objective = first(quest);
    ASSERT_EQ(vows.getCities(), (std::vector<City*>{&taken, &temple}));
    setLoyalty(taken, 20.0);
    setLoyalty(temple, 7.5);
    objective.processTurn();
    EXPECT_FALSE(objective.isCompleted());
    EXPECT_EQ(objective.getDescription(), "Raise the loyalty of a city to 8: 0/1");
    setLoyalty(temple, 8.0);
    objective.processTurn();
    EXPECT_TRUE(objective.isCompleted());
}

// A building group's order that runs over turns counts when it begins.
TEST_F(ObjectiveTest, ABuildingGroupsOrderCountsWhenItBegins)
{
    City& city = *getWorld().getCityManager().add(std::make_unique<City>(*player, map.tile(2, 2)));
    city.found();
    ASSERT_FALSE(city.getBuildingGroups().empty());
    BuildingGroup& group = *city.getBuildingGroups().front();
    action::Action& sleep = give(group, "<sleep/>");
    Quest& quest = start(R"(<executeBuildingGroupOrder count="1" description="ExecuteUnitOrderDescription" name=")" +
                         sleep.getData().getName() + R"("/>)");
    group.setOrder(Order(sleep, nullptr));
    EXPECT_TRUE(first(quest).isCompleted());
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

    // A unit of the type on the tile, whole with the actions of its type, as the game makes one.
    Unit& addUnitOn(Tile& tile, Player& owner, const std::string& type = "Alpha/Trooper")
    {
        const UnitType& unitType = getWorld().getUnitTypeManager().get(type);
        return *getWorld().getUnitManager().add(std::make_unique<Unit>(unitType, owner, tile, nullptr));
    }
    // The unit stands idle on the tile, as after a move, and says so.
    void arrive(Unit& unit, Tile& tile)
    {
        if (unit.findTile() != nullptr && unit.findTile()->getUnit() == &unit) {
            unit.findTile()->setUnit(nullptr);
        }
        unit.setTile(&tile);
        tile.setUnit(&unit);
        unit.setOrderByActionName("Idle", nullptr);
        announceUpdate(unit);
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
        {"convertWildlife", typeid(GenericObjective<ConvertWildlife>)},
        {"executePlayerOrder", typeid(GenericObjective<ExecutePlayerOrder>)},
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

TEST_F(MapObjectiveTest, ASoldArtefactLeavesTheCountAndHalfItsPriceComesBack)
{
    const ItemType& relicType = getWorld().getItemTypeManager().get("Relic");
    Item& relic = *getWorld().getItemManager().add(std::make_unique<Item>(relicType));
    Unit& bearer = addUnitOn(map.tile(2, 2), *player);
    bearer.getItems().setSlotCount(2);
    bearer.getItems().add(relic);
    Quest& quest = start(R"(<recoverVantecrine count="2"/>)");
    auto& objective = dynamic_cast<RecoverVantecrine&>(first(quest));
    ASSERT_EQ(objective.getProgress(), 1u);

    Unit& other = addUnitOn(map.tile(5, 5), *player);
    EXPECT_FALSE(other.sellItem(relic)) << "only the bearer can sell it";
    const double price = relicType.getInfluenceCost(ModifierParameters(*player));
    ASSERT_GT(price, 0.0);
    const double influence = player->getResources().getInfluence();
    EXPECT_TRUE(bearer.sellItem(relic));
    EXPECT_EQ(objective.getProgress(), 0u);
    EXPECT_DOUBLE_EQ(player->getResources().getInfluence(), influence + price / 2.0);
    EXPECT_FALSE(bearer.getItems().contains(relic));
    EXPECT_TRUE(getWorld().getItemManager().isQueuedForRemoval(relic));
}

TEST_F(MapObjectiveTest, ArmyValueCountsLivingUnitsThatMove)
{
    EXPECT_DOUBLE_EQ(player->getArmyValue(), 0.0);
    Unit& trooper = addUnitOn(map.tile(1, 1), *player);
    Unit& flyer = addUnitOn(map.tile(2, 2), *player, "Alpha/Flyer");
    map.addUnit(3, 3, *rival, "Alpha/Flyer");
    EXPECT_DOUBLE_EQ(player->getArmyValue(), trooper.getCurrentValue() + flyer.getCurrentValue());
    flyer.setHitpoints(0.0);
    EXPECT_DOUBLE_EQ(player->getArmyValue(), trooper.getCurrentValue());
    const Unit& bastion = addUnitOn(map.tile(5, 5), *player, "Alpha/Bastion");
    ASSERT_GT(bastion.getCurrentValue(), 0.0);
    EXPECT_DOUBLE_EQ(player->getArmyValue(), trooper.getCurrentValue()) << "a fortification holds its ground";
    // A unit held in place for a while is still part of the army: only the lack of a move action
    // keeps a unit out.
    Trait& stun = trooper.getTraits().add(
        std::make_unique<Trait>(getWorld(), getWorld().getTraitTypeManager().get("Stunned"), nullptr));
    ASSERT_EQ(trooper.getMovementMax(), 0.0);
    EXPECT_DOUBLE_EQ(player->getArmyValue(), trooper.getCurrentValue()) << "a stunned unit";
    trooper.getTraits().remove(stun);
}

TEST_F(MapObjectiveTest, VisitsNeedAnIdleUnitOfThePlayerOnEachTarget)
{
    found(*player, 3, 3);
    Quest& quest = start(R"(<visitTile count="2"/><visitTile turns="2"/>)");
    auto& visit = dynamic_cast<VisitTile&>(first(quest));
    auto& limited = dynamic_cast<VisitTile&>(*quest.getStages()[0]->getObjectives()[1]);
    ASSERT_EQ(visit.getTargetTiles().size(), 2u);
    ASSERT_EQ(limited.getTargetTiles().size(), 1u);
    Tile& first = *visit.getTargetTiles()[0];
    Tile& second = *visit.getTargetTiles()[1];
    for (const Tile* target : {&first, &second, limited.getTargetTiles()[0]}) {
        EXPECT_FALSE(target->isOnMapEdge());
        EXPECT_EQ(target->getCity(), nullptr);
    }
    EXPECT_NE(limited.getTargetTiles()[0], &first);

    // Passing over a target is no visit, nor is a rival's unit standing on it.
    Unit& walker = addUnitOn(map.tile(1, 1), *player);
    arrive(walker, first);
    walker.setOrderByActionName("Move", &second);
    announceUpdate(walker);
    Unit& stranger = addUnitOn(second, *neutral);
    stranger.setOrderByActionName("Idle", nullptr);
    announceUpdate(stranger);
    EXPECT_EQ(visit.getVisitedTiles(), std::vector<Tile*>{&first});
    EXPECT_EQ(visit.getDescription(), "Visit the marked places: 1/2");
    EXPECT_EQ(visit.getTiles(), std::vector<Tile*>{&second});

    const auto copy = roundTrip(visit, quest);
    EXPECT_EQ(dynamic_cast<VisitTile&>(*copy).getTargetTiles(), std::vector<Tile*>{&second});
    EXPECT_EQ(dynamic_cast<VisitTile&>(*copy).getVisitedTiles(), std::vector<Tile*>{&first});

    removeUnit(stranger);
    arrive(walker, second);
    EXPECT_TRUE(visit.isCompleted());

    // The turn limit: the second turn without the visit loses the game.
    limited.processTurn();
    EXPECT_EQ(limited.getDescription(), "Visit the marked places within 1 turns: 0/1");
    EXPECT_FALSE(player->isLost());
    limited.processTurn();
    EXPECT_TRUE(player->isLost());
    EXPECT_FALSE(limited.isCompleted());
}

TEST_F(MapObjectiveTest, AVisitedTileCountsOnceNoEnemyStandsNear)
{
    found(*player, 3, 3);
    Quest& quest = start(R"(<visitTile clearEnemies="1" unitType="Alpha/Flyer"/>)");
    auto& visit = dynamic_cast<VisitTile&>(first(quest));
    ASSERT_EQ(visit.getTargetTiles().size(), 1u);
    Tile& target = *visit.getTargetTiles()[0];
    const Tile* near = target.getNeighborsInRangeCached(2).back();
    Unit& enemy = addUnitOn(*const_cast<Tile*>(near), *rival);
    Unit& trooper = addUnitOn(map.tile(1, 1), *player);
    arrive(trooper, target);
    EXPECT_TRUE(visit.getVisitedTiles().empty()) << "only the named type visits";
    removeUnit(trooper);
    Unit& flyer = addUnitOn(map.tile(1, 1), *player, "Alpha/Flyer");
    arrive(flyer, target);
    EXPECT_EQ(visit.getVisitedTiles().size(), 1u);
    EXPECT_TRUE(visit.getClearedTiles().empty());
    EXPECT_EQ(visit.getTiles(), std::vector<Tile*>{&target}) << "still to clear";
    visit.processTurn();
    EXPECT_FALSE(visit.isCompleted());
    // The enemy leaving the world clears the tile, although it still stands there as it goes.
    removeUnit(enemy);
    EXPECT_TRUE(visit.isCompleted());
}

TEST_F(MapObjectiveTest, VisitsMarkTheDepthsTheSeerAndLeadTheCultists)
{
    found(*player, 3, 3);
    auto& ostreli = dynamic_cast<VisitTile&>(first(start(R"(<visitTileOstreli/>)")));
    Unit& scout = addUnitOn(map.tile(1, 1), *player);
    Tile& depths = *ostreli.getTargetTiles()[0];
    arrive(scout, depths);
    EXPECT_TRUE(ostreli.isCompleted());
    EXPECT_EQ(depths.getToken(), player->getToken() + "Ostreli");
    // Both visits would pick the same best place near the city: the seer is sought once the
    // scout stands on the depths, so each visit has a visitor of its own.
    auto& seer = dynamic_cast<VisitTile&>(first(start(R"(<visitTileMorthavelsir/>)")));
    ASSERT_NE(seer.getTargetTiles()[0], &depths);
    Unit& pilgrim = addUnitOn(map.tile(1, 2), *player);
    arrive(pilgrim, *seer.getTargetTiles()[0]);
    EXPECT_TRUE(seer.isCompleted());
    EXPECT_EQ(pilgrim.getToken(), player->getToken() + "Morthavelsir");
    EXPECT_NE(pilgrim.getTraits().find("Stunned"), nullptr);

    Quest& cult = start(R"(<visitTileEclipseCultist count="2"/>)");
    auto& cultists = dynamic_cast<VisitTile&>(first(cult));
    ASSERT_EQ(cultists.getTargetTiles().size(), 2u);
    for (const Tile* target : cultists.getTargetTiles()) {
        EXPECT_EQ(target->getUnit(), nullptr);
        EXPECT_LE(target->getDistance(pilgrim.getTile()), 8u);
    }
    Unit& cultist = addUnitOn(map.tile(2, 1), *player);
    arrive(cultist, *cultists.getTargetTiles()[0]);
    EXPECT_TRUE(cultist.isDead()) << "the visitor dies on arrival";
    EXPECT_EQ(cultists.getVisitedTiles().size(), 1u);

    // The depths: explorers vanish there, waves of attackers come out.
    Quest& down = start(R"(<exploreDepths waveInterval="2.5">
        <explorers><unit type="Alpha/Trooper" count="2"/><unit type="Alpha/Flyer"/></explorers>
        <attackers><unit type="Neutral/Beast"/></attackers></exploreDepths>)");
    auto& explore = dynamic_cast<ExploreDepths&>(first(down));
    EXPECT_EQ(explore.getTile(), &depths);
    const auto beasts = [this] { return unitsOf(*neutral).size(); };
    EXPECT_EQ(beasts(), 1u) << "the first wave comes at once";
    std::vector<int> waves;
    for (int turn = 1; turn <= 10; ++turn) {
        const std::size_t before = beasts();
        explore.processTurn();
        if (beasts() > before) {
            waves.push_back(turn);
        }
    }
    EXPECT_EQ(waves, (std::vector<int>{3, 5, 8, 10}));

    // The scout still stands on the depths; in a transport or moving it would not count.
    // The beasts, the headquarters and the visitors close the depths in; the pilgrim, done with
    // its visit, makes way.
    removeUnit(pilgrim);
    scout.setOrderByActionName("Move", &map.tile(1, 1));
    announceUpdate(scout);
    EXPECT_EQ(explore.getSent(), (std::vector<std::uint32_t>{0, 0}));
    arrive(scout, depths);
    EXPECT_EQ(explore.getSent(), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(scout.getCurrentOrder().getAction().getData().getName(), "Disappear");
    EXPECT_EQ(explore.getDescription(), "Send explorers into the depths<br>" + scout.getType().getLocalizedName() +
                                            ": 1/2<br>" +
                                            getWorld().getUnitTypeManager().get("Alpha/Flyer").getLocalizedName() + ": 0/1");
    EXPECT_EQ(dynamic_cast<ExploreDepths&>(*roundTrip(explore, down)).getSent(), explore.getSent());

    // A record whose counts do not fit the explorers is refused whole.
    ferun::core::Packet packet;
    packet.encode(false);
    packet.encode(1.0);
    packet.encode(std::vector<std::uint32_t>{1, 2, 3});
    auto copy = explore.clone();
    copy->removeFromListeners();
    copy->deserialize(packet);
    EXPECT_FALSE(packet.isValid());
    EXPECT_EQ(dynamic_cast<ExploreDepths&>(*copy).getSent(), explore.getSent());
}

TEST_F(MapObjectiveTest, TheEntranceIsMarkedFoundedNearAndHeld)
{
    player->setStartTile(&map.tile(3, 3));
    rival->setStartTile(&map.tile(6, 6));
    found(*player, 3, 3);
    map.addFeature(1, 5, "Ruin");
    map.addFeature(5, 1, "Ruin");
    map.tile(5, 1).setToken("Taken");
    Quest& quest = start("<foundCityNearEntrance/><foundCity/>");
    auto& nearEntrance = dynamic_cast<FoundCityNearEntrance&>(first(quest));
    Objective& second = *quest.getStages()[0]->getObjectives()[1];
    EXPECT_EQ(nearEntrance.getTile(), &map.tile(1, 5)) << "a marked ruin is never chosen";
    EXPECT_EQ(map.tile(1, 5).getToken(), player->getToken() + "Entrance");
    EXPECT_EQ(dynamic_cast<FoundCityNearEntrance&>(*roundTrip(nearEntrance, quest)).getTile(), &map.tile(1, 5));
    found(*rival, 2, 6);
    EXPECT_FALSE(nearEntrance.isCompleted());
    EXPECT_FALSE(second.isCompleted());
    found(*player, 5, 5); // 4 steps away
    EXPECT_FALSE(nearEntrance.isCompleted());
    EXPECT_TRUE(second.isCompleted()) << "two cities";
    found(*player, 4, 6); // 3 steps away
    EXPECT_TRUE(nearEntrance.isCompleted());

    // No ruin left: the start fails before anything listens.
    const std::string message = ferun::test::messageOf([this] { start("<foundCityNearEntrance/>"); });
    EXPECT_NE(message.find("Assertion \"tile\" failed."), std::string::npos) << message;

    // The entrance is held: an enemy standing on it loses the game, a friend does nothing.
    Quest& defence = start(R"(<defendTileWithEntrance turns="3"/>)");
    auto& defend = dynamic_cast<DefendTile&>(first(defence));
    EXPECT_EQ(defend.getTile(), &map.tile(1, 5));
    EXPECT_EQ(defend.getDescription(), "Hold the entrance for 3 more turns: 0/1");
    defend.processTurn();
    defend.processTurn();
    EXPECT_EQ(defend.getDescription(), "Hold the entrance for 1 more turns: 0/1");
    announceUpdate(addUnitOn(map.tile(1, 5), *player));
    EXPECT_FALSE(player->isLost());
    Quest& other = start("<defendTileWithEntrance/>");
    defend.processTurn();
    EXPECT_TRUE(defend.isCompleted());
    EXPECT_EQ(defend.getDescription(), "Hold the entrance for 0 more turns: 1/1");
    Unit& intruder = addUnitOn(map.tile(2, 4), *neutral);
    arrive(intruder, map.tile(1, 5));
    EXPECT_TRUE(player->isLost());
    EXPECT_FALSE(first(other).isCompleted());
}

// The tomb is chosen away from the player's and its allies' cities (an enemy's may stand near)
// and only the player's city on exactly that tomb completes the objective.
TEST_F(MapObjectiveTest, ACityOnTheChosenTombOfThePlayerCompletesIt)
{
    found(*player, 1, 1);
    found(*rival, 3, 5);
    map.addFeature(3, 2, "OssurnTomb"); // within four steps of the player's city
    map.addFeature(5, 5, "OssurnTomb"); // two steps from the rival's
    Quest& quest = start("<foundCityOnOssurnTomb/>");
    auto& tomb = dynamic_cast<FoundCityOnOssurnTomb&>(first(quest));
    ASSERT_EQ(tomb.getTiles(), std::vector<Tile*>{&map.tile(5, 5)});
    EXPECT_EQ(roundTrip(tomb, quest)->getTiles(), std::vector<Tile*>{&map.tile(5, 5)});

    found(*player, 3, 2);
    EXPECT_FALSE(tomb.isCompleted()) << "another tomb";
    City& foreign = found(*rival, 5, 5);
    EXPECT_FALSE(tomb.isCompleted()) << "another player's city";
    getWorld().getCityManager().remove(foreign);
    getWorld().getCityManager().update(0.0);
    found(*player, 5, 5);
    EXPECT_TRUE(tomb.isCompleted());

    // Every tomb now lies with the player's cities: the start fails before anything listens.
    const std::string message = ferun::test::messageOf([this] { start("<foundCityOnOssurnTomb/>"); });
    EXPECT_NE(message.find("Assertion \"tile\" failed."), std::string::npos) << message;
}

TEST_F(MapObjectiveTest, AFortressDeploysBesideAResourceWithNoEnemyNear)
{
    map.addFeature(4, 4, "OreField");
    Unit& onResource = addUnitOn(map.tile(4, 4), *player, "Alpha/Bastion");
    Unit& enemy = addUnitOn(map.tile(6, 3), *rival);
    Quest& quest = start(R"(<deployFortress unitType="Alpha/Bastion"/>)");
    auto& deploy = dynamic_cast<DeployFortress&>(first(quest));
    EXPECT_FALSE(deploy.isCompleted()) << "the resource must be beside the unit, not under it";
    static_cast<void>(onResource);
    // Beside the resource, two steps from the enemy.
    Unit& bastion = addUnitOn(map.tile(4, 3), *player, "Alpha/Bastion");
    getWorld().getUnitManager().getListeners().send(UnitAddedMessage(bastion, getWorld()));
    EXPECT_FALSE(deploy.isCompleted());
    EXPECT_EQ(deploy.getDescription(), "Deploy " + bastion.getType().getLocalizedName() + " next to a resource: 0/1");
    removeUnit(enemy);
    EXPECT_TRUE(deploy.isCompleted());
}

TEST_F(MapObjectiveTest, SitesAreClaimedExploredAndInfested)
{
    Unit& gate = addUnitOn(map.tile(4, 4), *neutral, "Oravi/LumveyGate");
    gate.setToken(player->getToken() + "Gate");
    Quest& quest = start("<claimLumveyGateWithMiravelle/><clearHolySite count=\"2\"/>");
    auto& claim = dynamic_cast<ClaimLumveyGateWithMiravelle&>(first(quest));
    auto& holy = dynamic_cast<ClearHolySite&>(*quest.getStages()[0]->getObjectives()[1]);
    EXPECT_EQ(claim.findGate(), &gate);
    // Another unit beside the gate, or the saint two steps away, does not claim it.
    arrive(addUnitOn(map.tile(1, 1), *player), map.tile(5, 4));
    Unit& saint = addUnitOn(map.tile(1, 1 + 1), *player, "VowsOfValsennet/SaintMiravelle");
    arrive(saint, map.tile(4, 6));
    EXPECT_FALSE(claim.isCompleted());
    arrive(saint, map.tile(4, 5));
    EXPECT_TRUE(claim.isCompleted());
    EXPECT_EQ(saint.getToken(), player->getToken() + "Miravelle");
    EXPECT_EQ(claim.getDescription(), "Bring the saint to the gate: 1/1");

    const auto explore = [this](Player& explorer, const std::string& type) {
        NotificationManager& manager = getWorld().getNotificationManager();
        auto& notification = manager.add(std::make_unique<GenericNotification<FeatureExploredNotification>>(
            explorer, map.tile(2, 2), getWorld().getFeatureTypeManager().get(type), std::vector<std::string>{}));
        manager.getListeners().send(NotificationOccuredMessage<FeatureExploredNotification>(notification));
    };
    explore(*rival, "HolySite");
    explore(*player, "Ruin");
    explore(*player, "HolySite");
    EXPECT_EQ(holy.getDescription(), "Explore holy sites: 1/2");
    explore(*player, "HolySite");
    EXPECT_TRUE(holy.isCompleted());

    // A gate that leaves the world is no longer read.
    Quest& again = start("<claimLumveyGateWithMiravelle/>");
    auto& later = dynamic_cast<ClaimLumveyGateWithMiravelle&>(first(again));
    removeUnit(gate);
    EXPECT_EQ(later.findGate(), nullptr);
    arrive(saint, map.tile(3, 4));
    EXPECT_FALSE(later.isCompleted());
    // Without a gate the claim fails to start and leaves nothing listening.
    const std::string message = ferun::test::messageOf([this] { start("<claimLumveyGateWithMiravelle/>"); });
    EXPECT_NE(message.find("No unit with token"), std::string::npos) << message;

    // The hive goes on an explored land tile without a resource, for the neutral player; the
    // infestation is cleared when it leaves the world.
    Quest& infestation = start("<clearInfestation/>");
    auto& infest = dynamic_cast<ClearInfestation&>(first(infestation));
    Feature* hive = infest.findHive();
    ASSERT_NE(hive, nullptr);
    EXPECT_EQ(hive->getType().getName(), "Hive");
    EXPECT_EQ(hive->getPlayer(), neutral);
    EXPECT_EQ(infest.getDescription(), "Destroy the Hive: 0/1");
    getWorld().getFeatureManager().remove(*hive);
    getWorld().getFeatureManager().update(0.0);
    EXPECT_TRUE(infest.isCompleted());
}

TEST_F(MapObjectiveTest, ACampFallsWithItsLeaderOrItsLastDefender)
{
    found(*player, 3, 3);
    // No ground with room for buildings yet.
    const std::string message = ferun::test::messageOf([this] { start("<killCamp/>"); });
    EXPECT_NE(message.find("Assertion \"tile\" failed."), std::string::npos) << message;
    // The only ground with room for buildings.
    map.addFeature(6, 3, "Grassland");
    const std::string camp = R"(<boss type="Alpha/Trooper" token="Chief"/>
        <defenders><unit type="Alpha/Trooper" count="2"/><unit type="Alpha/Flyer" capturable="1"/></defenders>)";
    Quest& quest = start(R"(<killCamp addFeature="Hive" turns="3">)" + camp + "</killCamp>");
    auto& kill = dynamic_cast<KillCamp&>(first(quest));
    ASSERT_EQ(kill.getTile(), &map.tile(6, 3));
    ASSERT_EQ(kill.getUnitIDs().size(), 4u);
    Unit& leader = *kill.findLeader();
    EXPECT_EQ(leader.findTile(), kill.getTile());
    EXPECT_EQ(leader.getToken(), player->getToken() + "Chief");
    EXPECT_EQ(leader.findPlayer(), neutral);
    EXPECT_NE(kill.getTile()->getFeature(getWorld().getFeatureTypeManager().get("Hive")), nullptr);
    const std::vector<Unit*> units = kill.findUnits();
    for (std::size_t index = 1; index < units.size(); ++index) {
        EXPECT_NE(units[index]->findTile(), kill.getTile()) << "the leader's tile is its own";
    }
    EXPECT_EQ(kill.getDescription(), "Destroy the camp within 3 turns: 0/1");
    const auto copy = roundTrip(kill, quest);
    EXPECT_EQ(dynamic_cast<KillCamp&>(*copy).getUnitIDs(), kill.getUnitIDs());
    EXPECT_EQ(dynamic_cast<KillCamp&>(*copy).getTile(), kill.getTile());

    removeUnit(*units[1]);
    EXPECT_FALSE(kill.isCompleted()) << "a defender is left";
    units[2]->setPlayer(rival);
    EXPECT_FALSE(kill.isCompleted()) << "a third player's gain tests nothing";
    removeUnit(leader);
    EXPECT_TRUE(kill.isCompleted());
    EXPECT_TRUE(kill.getTiles().empty());

    // Without the leader deciding, the capturable defender does not hold the camp.
    map.addFeature(1, 6, "Grassland");
    Quest& again = start(R"(<killCampWithRebelOssurnArmy bossKillCompletes="0" turns="2">)" + camp +
                         "</killCampWithRebelOssurnArmy>");
    auto& rebels = dynamic_cast<KillCamp&>(first(again));
    ASSERT_EQ(rebels.getUnitIDs().size(), 4u);
    EXPECT_EQ(rebels.getDescription(), "Destroy the rebel army within 2 turns: 0/1");
    const std::vector<Unit*> rebelUnits = rebels.findUnits();
    removeUnit(*rebelUnits[0]);
    removeUnit(*rebelUnits[1]);
    EXPECT_FALSE(rebels.isCompleted());
    rebelUnits[2]->setPlayer(player);
    EXPECT_TRUE(rebels.isCompleted());
}

// A quest due in the turn whose camp finds no place is dropped instead of ending the turn: it
// leaves the player's list and hears nothing, and stays in the quest manager for the rest of the
// game, since the notification of its start, which the game keeps and saves, names it.
TEST_F(MapObjectiveTest, AQuestWhoseCampFindsNoPlaceIsDroppedAndStaysForItsNotification)
{
    found(*player, 3, 3);
    const auto tree = brennix::test::parseXML(
        "<quest name=\"Test\"><stages><stage><objectives><killCamp/></objectives></stage></stages></quest>");
    templates.push_back(std::make_unique<Quest>(getWorld()));
    templates.back()->deserialize(*tree.begin());
    player->getQuests().startScheduled(*templates.back());
    EXPECT_TRUE(player->getQuests().getActiveQuests().empty());
    EXPECT_TRUE(player->getQuests().getCompletedQuests().empty());

    Quest* dropped = nullptr;
    getWorld().getQuestManager().forEach([&dropped](Quest& quest) { dropped = &quest; });
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->findPlayer(), player);
    NotificationManager& notifications = getWorld().getNotificationManager();
    notifications.update(0.0);
    std::vector<std::string> naming;
    notifications.forEach([&](Notification& notification) {
        const auto* about = dynamic_cast<const QuestNotification*>(&notification);
        if (about != nullptr && about->findQuest() == dropped) {
            naming.push_back(about->getInfoTitle());
        }
    });
    EXPECT_EQ(naming, std::vector<std::string>{dropped->getName()});
}

TEST_F(MapObjectiveTest, ACampTurnLimitAndItsInfiltration)
{
    found(*player, 3, 3);
    map.addFeature(6, 3, "Grassland");
    map.addFeature(1, 6, "Grassland");
    Quest& quest = start(R"(<infiltrateCamp infiltrationUnitType="Alpha/Flyer" infiltrationUnitCount="2" strength="10"
        relativeStrength="0.5"><boss type="Alpha/Trooper"/></infiltrateCamp>
        <killCamp turns="2"><defenders><unit type="Alpha/Trooper"/></defenders></killCamp>)");
    auto& infiltrate = dynamic_cast<InfiltrateCamp&>(first(quest));
    auto& limited = dynamic_cast<KillCamp&>(*quest.getStages()[0]->getObjectives()[1]);
    Tile& camp = *infiltrate.getTile();
    EXPECT_DOUBLE_EQ(infiltrate.getDefenderBudget(30.0), 15.0);
    EXPECT_DOUBLE_EQ(infiltrate.getDefenderBudget(10.0), 10.0);
    EXPECT_EQ(infiltrate.getUnitIDs().size(), 1u) << "a strength without defenders to spend it on";
    EXPECT_EQ(infiltrate.getDescription(),
              "Bring " + getWorld().getUnitTypeManager().get("Alpha/Flyer").getLocalizedName() + " into the camp: 0/2");

    // Not on the camp, not two steps away, not another type: only beside it, and each once.
    Unit& trooper = addUnitOn(map.tile(1, 1), *player);
    Unit& far = addUnitOn(map.tile(1, 2), *player, "Alpha/Flyer");
    Unit& near = addUnitOn(map.tile(2, 1), *player, "Alpha/Flyer");
    std::vector<Tile*> ring;
    for (Tile* tile : camp.getNeighborsInRangeCached(2)) {
        if (tile->getUnit() == nullptr) {
            ring.push_back(tile);
        }
    }
    const auto at = [&camp, &ring](std::uint32_t distance) {
        return *std::find_if(ring.begin(), ring.end(), [&](Tile* tile) { return tile->getDistance(camp) == distance; });
    };
    arrive(trooper, *at(1));
    arrive(far, *at(2));
    EXPECT_EQ(infiltrate.getProgress(), 0u);
    arrive(near, *at(1));
    EXPECT_EQ(infiltrate.getProgress(), 1u);
    EXPECT_EQ(near.getCurrentOrder().getAction().getData().getName(), "Disappear");
    announceUpdate(near);
    EXPECT_EQ(infiltrate.getProgress(), 1u) << "on its way in, it counts once";

    // The turn limit runs out: the player loses.
    EXPECT_EQ(limited.getDescription(), "Destroy the camp within 2 turns: 0/1");
    limited.processTurn();
    EXPECT_FALSE(player->isLost());
    limited.processTurn();
    EXPECT_TRUE(player->isLost());
}

TEST_F(MapObjectiveTest, InfiltratorsLoseTheGameWithTheLeader)
{
    found(*player, 3, 3);
    map.addFeature(6, 3, "Grassland");
    Quest& quest = start(R"(<infiltrateCamp infiltrationUnitType="Alpha/Flyer"><boss type="Alpha/Trooper"/>
        <defenders><unit type="Alpha/Trooper"/></defenders></infiltrateCamp>)");
    auto& infiltrate = dynamic_cast<InfiltrateCamp&>(first(quest));
    const std::vector<Unit*> units = infiltrate.findUnits();
    ASSERT_EQ(units.size(), 2u);
    removeUnit(*units[1]);
    EXPECT_FALSE(player->isLost());
    removeUnit(*units[0]);
    EXPECT_TRUE(player->isLost());
}

TEST_F(MapObjectiveTest, CampVariantsGuardTheirGateCrownAndDeceiver)
{
    found(*player, 3, 3);
    map.addFeature(6, 3, "Grassland");
    map.addFeature(1, 6, "Grassland");
    map.addFeature(6, 6, "Grassland");
    Quest& quest = start(R"(<killCampWithLumveyGate><boss type="Oravi/LumveyGate" token="Gate"/>
        <defenders><unit type="Alpha/Trooper"/></defenders></killCampWithLumveyGate>)");
    auto& gateCamp = dynamic_cast<KillCamp&>(first(quest));
    Unit& gate = getWorld().getUnitManager().getByToken(player->getToken() + "Gate");
    EXPECT_NE(gate.getTraits().find("Invulnerable"), nullptr);
    ASSERT_EQ(gateCamp.getUnitIDs().size(), 2u);
    EXPECT_EQ(gateCamp.getUnitIDs()[0], KillCamp::noUnit) << "the leader's place stays, empty";
    removeUnit(gate);
    EXPECT_FALSE(gateCamp.isCompleted());
    removeUnit(*gateCamp.findUnits()[0]);
    EXPECT_TRUE(gateCamp.isCompleted());

    Quest& crown = start(R"(<killCampWithCarvossitCrown><defenders><unit type="Alpha/Trooper"/></defenders>
        </killCampWithCarvossitCrown>)");
    auto& crownCamp = dynamic_cast<KillCamp&>(first(crown));
    Unit& guardian = getWorld().getUnitManager().getByToken(player->getToken() + "Morthavelsir");
    EXPECT_EQ(guardian.findPlayer(), neutral);
    EXPECT_GE(guardian.getLevel(), 9) << "rank 9, and the difficulty on top";
    EXPECT_NE(guardian.getTraits().find("Invulnerable"), nullptr);
    EXPECT_EQ(crownCamp.getUnitIDs().size(), 1u) << "the guardian is no camp unit";
    removeUnit(*crownCamp.findUnits()[0]);
    EXPECT_TRUE(crownCamp.isCompleted());
    EXPECT_TRUE(guardian.isDead());

    Quest& deceit = start(R"(<killCampWithDeceiver><defenders><unit type="Alpha/Trooper"/></defenders>
        </killCampWithDeceiver>)");
    auto& deceiver = dynamic_cast<KillCamp&>(first(deceit));
    Unit& fallen = *deceiver.findUnits()[0];
    Tile& tile = fallen.getTile();
    removeUnit(fallen);
    EXPECT_TRUE(deceiver.isCompleted());
    Unit& risen = getWorld().getUnitManager().getByToken(player->getToken() + "Deceiver");
    EXPECT_EQ(risen.findPlayer(), player);
    EXPECT_EQ(risen.getType().getName(), "Ossurns/TranscendentVhor");
    EXPECT_EQ(tile.getUnit(), &risen);
    EXPECT_EQ(risen.getName(), "Velthrimsander the Elite");
}

TEST_F(MapObjectiveTest, ASpawnedCityFallsOnlyWhenItLeavesTheWorld)
{
    found(*player, 3, 3);
    map.addFeature(6, 3, "Grassland");
    Quest& quest = start(R"(<destroySpawnedCity><defenders><unit type="Alpha/Trooper" count="2"/></defenders>
        </destroySpawnedCity>)");
    auto& destroy = dynamic_cast<DestroySpawnedCity&>(first(quest));
    City* city = destroy.findCity();
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(&city->getTile(), &map.tile(6, 3));
    EXPECT_EQ(city->findPlayer(), neutral);
    EXPECT_EQ(city->getFaction().getName(), "Brannockhelder");
    std::size_t garrison = 0;
    for (const Unit* unit : unitsOf(*neutral)) {
        if (unit->getType().getName() == "Alpha/Trooper") {
            ++garrison;
            EXPECT_NE(unit->findTile(), &city->getTile());
            EXPECT_EQ(unit->getQuestPlayer(), player);
        }
    }
    EXPECT_EQ(garrison, 4u) << "the list twice";
    EXPECT_EQ(destroy.getTiles(), std::vector<Tile*>{&map.tile(6, 3)});
    EXPECT_EQ(dynamic_cast<DestroySpawnedCity&>(*roundTrip(destroy, quest)).findCity(), city);
    city->setPlayer(rival);
    EXPECT_FALSE(destroy.isCompleted());
    getWorld().getCityManager().remove(*city);
    getWorld().getCityManager().update(0.0);
    EXPECT_TRUE(destroy.isCompleted());
    EXPECT_TRUE(destroy.getTiles().empty());
}

TEST_F(MapObjectiveTest, InvasionsComeInWavesUntilTheLastInvaderIsGone)
{
    found(*player, 3, 3);
    Unit& guard = addUnitOn(map.tile(3, 4), *player);
    Quest& quest = start(R"(<surviveInvasion waves="5" waveInterval="1.5" relativeStrength="0.5" bossWave="4">
        <attackers><unit type="Neutral/Beast"/></attackers><boss type="Alpha/Flyer"/></surviveInvasion>)");
    auto& invasion = dynamic_cast<SurviveInvasion&>(first(quest));
    EXPECT_DOUBLE_EQ(invasion.getWaveStrength(), player->getArmyValue() * 0.5 / 5);
    EXPECT_GT(invasion.getWaveStrength(), 0.0);
    EXPECT_EQ(invasion.getWavesLeft(), 4u);
    std::vector<int> waves;
    for (int turn = 1; turn <= 8; ++turn) {
        const std::uint32_t before = invasion.getWavesLeft();
        invasion.processTurn();
        if (invasion.getWavesLeft() < before) {
            waves.push_back(turn);
        }
    }
    EXPECT_EQ(waves, (std::vector<int>{2, 3, 5, 6}));
    const std::vector<std::uint32_t> invaders = invasion.getAttackerUnits();
    ASSERT_GE(invaders.size(), 6u);
    const Unit* boss = getWorld().getUnitManager().find(invaders.back());
    EXPECT_EQ(boss->getType().getName(), "Alpha/Flyer") << "the boss comes with the last wave";
    const auto copy = roundTrip(invasion, quest);
    EXPECT_EQ(dynamic_cast<SurviveInvasion&>(*copy).getAttackerUnits(), invaders);
    EXPECT_EQ(dynamic_cast<SurviveInvasion&>(*copy).getWavesLeft(), 0u);
    for (const std::uint32_t id : invaders) {
        EXPECT_FALSE(invasion.isCompleted());
        removeUnit(*getWorld().getUnitManager().find(id));
    }
    EXPECT_TRUE(invasion.isCompleted());
    static_cast<void>(guard);

    // A turn limit ends it while invaders remain, without a wave in that turn.
    Quest& limited = start(R"(<surviveAgainstAll turns="2" turnCounterModifier="1" waveInterval="1">
        <attackers><unit type="Neutral/Beast"/></attackers></surviveAgainstAll>)");
    auto& against = dynamic_cast<SurviveInvasion&>(first(limited));
    EXPECT_EQ(against.getDescription(), "Survive against all for 3 more turns: 0/1");
    against.processTurn();
    const std::uint32_t wavesLeft = against.getWavesLeft();
    against.processTurn();
    EXPECT_TRUE(against.isCompleted());
    EXPECT_EQ(against.getWavesLeft(), wavesLeft);
    EXPECT_FALSE(against.getAttackerUnits().empty());
}

TEST_F(MapObjectiveTest, TheWanderingUnitsCountdownShowsWhileItIsOnTheMap)
{
    found(*player, 3, 3);
    getWorld().getWorldParameters().setContentEnabled("Boneharrower", true);
    getWorld().getEvents().initialize();
    Boneharrower* event = getWorld().getEvents().getBoneharrower();
    ASSERT_NE(event, nullptr);
    // It comes to the strongest.
    addUnitOn(map.tile(2, 2), *player);
    Quest& quest = start(R"(<killBoneharrower unitType="Neutral/Boneharrower"/>)");
    auto& kill = dynamic_cast<KillBoneharrower&>(first(quest));
    const std::string name = getWorld().getUnitTypeManager().get("Neutral/Boneharrower").getLocalizedName();
    EXPECT_EQ(kill.getDescription(), "Kill " + name + " when it comes");
    event->spawnUnit();
    ASSERT_NE(event->getUnit(), nullptr);
    event->setCountdown(-7.0);
    event->getListeners().send(BoneharrowerUpdatedMessage(*event));
    EXPECT_EQ(kill.getTurnsLeft(), 7);
    EXPECT_EQ(kill.getDescription(), "Kill " + name + " before it leaves in 7 turns: 0/1");
    EXPECT_EQ(dynamic_cast<KillBoneharrower&>(*roundTrip(kill, quest)).getTurnsLeft(), 7);
    Unit& hunter = map.addUnit(1, 1, *player, "Alpha/Trooper");
    announceKill(*event->getUnit(), &hunter);
    EXPECT_TRUE(kill.isCompleted());
}

TEST_F(MapObjectiveTest, AStageTheMapCannotHoldDropsItsQuestInsteadOfFailingTheMessage)
{
    const auto tree = brennix::test::parseXML(R"(<quest name="Entrance"><stages>
        <stage><objectives><killUnit unitType="Alpha/Flyer"/></objectives></stage>
        <stage><objectives><foundCityNearEntrance/></objectives></stage></stages></quest>)");
    templates.push_back(std::make_unique<Quest>(getWorld()));
    templates.back()->deserialize(*tree.begin());
    Quest& quest = player->getQuests().startQuest(*templates.back());
    Unit& hunter = addUnitOn(map.tile(1, 1), *player);
    Unit& prey = addUnitOn(map.tile(2, 2), *rival, "Alpha/Flyer");
    // No ruin on the map: the second stage cannot start.
    EXPECT_NO_THROW(announceKill(prey, &hunter));
    EXPECT_EQ(quest.getCompletedStages(), 1u);
    EXPECT_TRUE(player->getQuests().getActiveQuests().empty());
    EXPECT_FALSE(player->isLost());
}

TEST_F(MapObjectiveTest, ThePlayersOwnOrdersCountAndTheWildlifeWaitsNearItsCities)
{
    found(*player, 3, 3);
    Unit& holder = addUnitOn(map.tile(1, 1), *player);
    action::Action& named = brennix::test::adoptAction(holder, *getWorld().getActionTypeManager().getAll().front());
    Quest& quest = start(R"(<convertWildlife count="2" description="ExecuteUnitOrderDescription" name=")" +
                         named.getData().getName() + R"("/>)");
    auto& objective = dynamic_cast<ExecuteOrder&>(first(quest));
    const std::vector<Unit*> wildlife = unitsOf(*neutral);
    ASSERT_EQ(wildlife.size(), 1u);
    EXPECT_EQ(wildlife[0]->getType().getName(), "Neutral/HylathTarrowbin");
    const auto order = [this, &named](Player& owner) {
        getWorld().getPlayerManager().getListeners().send(PlayerExecuteOrderMessage(owner, Order(named, nullptr), getWorld()));
    };
    order(*rival);
    EXPECT_EQ(objective.getExecutedCount(), 0u);
    order(*player);
    EXPECT_EQ(objective.getExecutedCount(), 1u);
    order(*player);
    EXPECT_TRUE(objective.isCompleted());
}

TEST_F(MapObjectiveTest, BuildingsCountWhenConstructedAndOnOneTileTheMostThatStandThere)
{
    City& city = found(*player, 3, 3);
    City& foreign = found(*rival, 6, 6);
    const BuildingType& farm = getWorld().getBuildingTypeManager().get("Alpha/Farm");
    const BuildingType& wall = getWorld().getBuildingTypeManager().get("Alpha/Wall");
    const auto build = [this](const BuildingType& type, int column, int row, City& owner, bool constructed) -> Building& {
        return *getWorld().getBuildingManager().add(
            std::make_unique<Building>(type, map.tile(column, row), owner, constructed));
    };
    const auto constructed = [this](Building& building) {
        building.setConstructed(true);
        getWorld().getBuildingManager().getListeners().send(BuildingConstructedMessage(building, getWorld()));
    };
    build(farm, 2, 3, city, true);
    Building& pending = build(farm, 4, 3, city, false);
    build(farm, 6, 5, foreign, true);

    struct Case {
        std::string xml;
        std::uint32_t progress;
        bool completed;
    };
    const std::vector<Case> cases = {
        // Under construction does not count yet.
        {R"(<constructBuilding buildingType="Alpha/Farm" count="3"/>)", 1, false},
        {R"(<constructBuilding buildingType="Alpha/Farm"/>)", 1, true},
        {R"(<constructBuilding buildingType="Alpha/Farm" count="0"/>)", 1, true},
        {R"(<constructBuilding count="0"/>)", 0, false},
        {R"(<constructBuildingOnSameTile buildingType="Alpha/Farm" count="2"/>)", 1, false},
    };
    std::vector<CountingObjective*> objectives;
    for (const Case& test : cases) {
        auto& objective = dynamic_cast<CountingObjective&>(first(start(test.xml)));
        EXPECT_EQ(objective.getProgress(), test.progress) << test.xml;
        EXPECT_EQ(objective.isCompleted(), test.completed) << test.xml;
        objectives.push_back(&objective);
    }
    CountingObjective& some = *objectives[0];
    CountingObjective& together = *objectives[4];

    constructed(pending);
    constructed(build(farm, 5, 6, foreign, false));
    constructed(build(wall, 2, 3, city, false));
    EXPECT_EQ(some.getProgress(), 2u);
    EXPECT_EQ(together.getProgress(), 1u) << "one farm each on two tiles";
    EXPECT_EQ(some.getDescription(), "Construct " + farm.getLocalizedName() + ": 2/3");

    constructed(build(farm, 2, 3, city, false));
    EXPECT_TRUE(some.isCompleted());
    EXPECT_TRUE(together.isCompleted());
    EXPECT_EQ(together.getProgress(), 2u);
    EXPECT_FALSE(objectives[3]->isCompleted());
}

TEST_F(MapObjectiveTest, FeaturesOfTheTypeCountAtTheStartAndWhenConstructed)
{
    map.addFeature(1, 1, "Shard", player);
    map.addFeature(6, 6, "Shard", rival);
    map.addFeature(2, 2, "Rocks", player);
    Quest& quest = start(R"(<constructFeature type="Shard" count="3"/>)");
    auto& objective = dynamic_cast<ConstructFeature&>(first(quest));
    EXPECT_EQ(objective.getProgress(), 1u);
    const auto construct = [this](int column, int row, const std::string& type, Player& owner) {
        Feature& feature = map.addFeature(column, row, type, &owner);
        getWorld().getFeatureManager().getListeners().send(FeatureConstructedMessage(feature, getWorld()));
    };
    construct(5, 5, "Shard", *rival);
    construct(4, 4, "Rocks", *player);
    construct(3, 4, "Shard", *player);
    const std::string shard = getWorld().getFeatureTypeManager().get("Shard").getLocalizedName();
    EXPECT_EQ(objective.getDescription(), "Construct " + shard + ": 2/3");
    construct(4, 5, "Shard", *player);
    EXPECT_TRUE(objective.isCompleted());

    // Enough of them at the start complete it there; without a type nothing counts.
    EXPECT_TRUE(first(start(R"(<constructFeature type="Shard" count="2"/>)")).isCompleted());
    EXPECT_EQ(dynamic_cast<ConstructFeature&>(first(start(R"(<constructFeature count="5"/>)"))).getProgress(), 0u);
}

TEST_F(MapObjectiveTest, ChosenTilesAreScannedOneByOneWithTheOrbitalScan)
{
    found(*player, 3, 3);
    // Only two tiles are open: the rest lies low, on the edge or under a unit.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            map.setLevel(column, row, 1);
        }
    }
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{2, 5}, {5, 5}, {5, 2}, {0, 4}, {3, 3}}) {
        map.setLevel(column, row, 2);
    }
    addUnitOn(map.tile(5, 2), *rival);
    Quest& quest = start(R"(<scanTiles count="5"/>)");
    auto& objective = dynamic_cast<ScanTiles&>(first(quest));
    std::vector<Tile*> chosen = objective.getTiles();
    std::sort(chosen.begin(), chosen.end(), [](const Tile* a, const Tile* b) { return a->getID() < b->getID(); });
    ASSERT_EQ(chosen, (std::vector<Tile*>{&map.tile(2, 5), &map.tile(5, 5)}));

    action::Action& scan = give(*player, "<orbitalScan><beginTargets><target/></beginTargets></orbitalScan>");
    action::Action& other =
        give(*player, "<orbitalBombardment><beginTargets><target/></beginTargets></orbitalBombardment>");
    const auto end = [this](action::Action& action, Tile& target) {
        player->setOrder(Order(action, &target));
        getWorld().getPlayerManager().getListeners().send(PlayerOrderEndedMessage(*player, getWorld()));
    };
    Tile& firstTarget = *objective.getTiles()[0];
    Tile& secondTarget = *objective.getTiles()[1];
    end(other, firstTarget);
    EXPECT_EQ(objective.getTiles().size(), 2u);
    end(scan, map.tile(1, 1));
    EXPECT_EQ(objective.getTiles().size(), 2u);
    end(scan, secondTarget);
    EXPECT_EQ(objective.getTiles(), std::vector<Tile*>{&firstTarget});
    EXPECT_EQ(objective.getDescription(), "Scan the marked places with " + scan.getName() + ": 1/5");

    const auto copy = roundTrip(objective, quest);
    EXPECT_EQ(copy->getTiles(), std::vector<Tile*>{&firstTarget});
    EXPECT_EQ(dynamic_cast<ScanTiles&>(*copy).getScannedTiles(), std::vector<Tile*>{&secondTarget});

    // The player's own timed order announces its end with its target still in place.
    action::Action& timed =
        give(*player, R"(<orbitalScan durationInSeconds="1"><beginTargets><target/></beginTargets></orbitalScan>)");
    give(*player, "<idle/>");
    player->setOrder(Order(timed, &firstTarget));
    player->update(2.0);
    EXPECT_TRUE(objective.isCompleted());
    // With nothing to choose the first scan completes it.
    Quest& empty = start("<scanTiles/>");
    EXPECT_TRUE(first(empty).getTiles().empty());
    end(scan, map.tile(1, 1));
    EXPECT_TRUE(first(empty).isCompleted());
}
