#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/City/Canticle.h"
#include "Brennix/World/Action/Player/DeployCity.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/City/IthmereiArrivals.h"
#include "Brennix/World/Action/City/Praxival.h"
#include "Brennix/World/Action/City/PurchaseEnergy.h"
#include "Brennix/World/Action/City/Rite.h"
#include "Brennix/World/Action/City/RiteOfPestilence.h"
#include "Brennix/World/Action/City/SoulHunger.h"
#include "Brennix/World/Action/City/Tactic.h"
#include "Brennix/World/Action/City/TranscendentBliss.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/AI/CityStrategy.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using namespace brennix::world::action;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

class Activations : public PlayerListener {
public:
    void onMessage(const PlayerTacticActivatedMessage& message) override
    {
        tactics.push_back(&message.getTactic());
        players.push_back(&message.getEntity());
    }
    void onMessage(const PlayerOrderBegunMessage&) override { orders.emplace_back("begun"); }
    void onMessage(const PlayerOrderEndedMessage&) override { orders.emplace_back("ended"); }
    std::vector<const Tactic*> tactics;
    std::vector<Player*> players;
    std::vector<std::string> orders;
};

class CityOrders : public CityListener {
public:
    void onMessage(const CityOrderBegunMessage&) override { orders.emplace_back("begun"); }
    void onMessage(const CityOrderEndedMessage&) override { orders.emplace_back("ended"); }
    std::vector<std::string> orders;
};

// A rite that counts the Alpha headquarters twice, as a kind counts the types of its list.
class HeadquartersRite : public Rite {
public:
    explicit HeadquartersRite(World& world) : Rite(world)
    {
        addBuildingTypes({"Alpha/Headquarters", "Alpha/Headquarters"});
    }
};

// The Alpha player of a 12 x 8 map with a city and two troopers.
class TacticsTest : public testing::Test {
protected:
    TacticsTest() : world(makeWorld(data)), map(getWorld(), 12, 8)
    {
        player = &map.addPlayer("Alpha");
        map.addFeature(3, 3, "Plain");
        map.finish();
        getWorld().getWorldParameters().setTurn(2);
        player->getResources().setInfluence(100.0, false);
        DeployCity::foundCity(*player, map.tile(3, 3));
        city = map.tile(3, 3).getCity();
        first = &add(7, 3);
        second = &add(8, 5);
    }

    World& getWorld() const { return world->get(); }

    // The map's types and the trait that canticle units carry.
    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
    {
        directory.write("Traits/Torvaskelandrites/CanticlesOfTheCorvandel.xml", "<trait/>");
        return TestMap::makeWorld(directory);
    }

    Unit& add(int column, int row) const
    {
        Unit& unit = map.addUnit(column, row, *player, "Alpha/Trooper");
        unit.setTypeAndPlayer(getWorld().getUnitTypeManager().get("Alpha/Trooper"), *player);
        return unit;
    }

    template <typename T>
    T& adopt(Actor& actor, std::unique_ptr<Action> made) const
    {
        made->setActor(&actor);
        Action& added = *getWorld().getActionManager().add(std::move(made));
        actor.getActions().insert(added);
        return dynamic_cast<T&>(added);
    }
    template <typename T>
    T& own(Actor& actor, const std::string& xml) const
    {
        const auto tree = brennix::test::parseXML(xml);
        return adopt<T>(actor, getWorld().getActionFactory().create(*tree.begin()));
    }
    // A copy of the Alpha faction's prototype of the name.
    template <typename T>
    T& faction(const std::string& name) const
    {
        const Action* prototype = getWorld().getFactionManager().get("Alpha").getActions().find(name);
        EXPECT_NE(prototype, nullptr) << name;
        return adopt<T>(*player, prototype->clone());
    }

    // The candidates the action offers a computer player.
    std::vector<ai::OrderAgent::Candidate> offered(Action& action) const
    {
        ai::OrderAgent agent(getWorld().getAI());
        action.addOrders(agent);
        return agent.getCandidates();
    }

    static std::size_t count(const Traitable& holder, const std::string& name)
    {
        std::size_t found = 0;
        holder.getTraits().forEach([&](const Trait& trait) {
            found += trait.getType().getName() == name ? 1 : 0;
        });
        return found;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    City* city = nullptr;
    Unit* first = nullptr;
    Unit* second = nullptr;
};

} // namespace

TEST_F(TacticsTest, APassiveTacticIsInForceOnceAndWithdrawsOnlyItsOwnTraits)
{
    auto& vigil = faction<Tactic>("AlphaVigil");
    ASSERT_TRUE(vigil.isPassive());
    EXPECT_TRUE(offered(vigil).empty()) << "in force by itself, never ordered";
    // A trait of the same type from elsewhere is not the tactic's to take.
    map.addTrait(*second, "Relentless");

    vigil.reapplyModifiers();
    vigil.reapplyModifiers();
    EXPECT_EQ(count(*first, "Relentless"), 1u);
    EXPECT_EQ(count(*second, "Relentless"), 2u);
    EXPECT_FALSE(vigil.getCreatedTraits().empty());

    vigil.setEnabled(false);
    EXPECT_EQ(count(*first, "Relentless"), 0u);
    EXPECT_EQ(count(*second, "Relentless"), 1u);
    EXPECT_TRUE(vigil.getCreatedTraits().empty());
    vigil.setEnabled(true);
    EXPECT_EQ(count(*first, "Relentless"), 1u);
    EXPECT_EQ(count(*second, "Relentless"), 2u);

    // Previews and replicas neither take nor put them.
    {
        const World::TemporaryScope preview(getWorld());
        vigil.setEnabled(false);
        EXPECT_EQ(count(*first, "Relentless"), 1u);
    }
    vigil.setEnabled(true);
    getWorld().setAuthoritative(false);
    vigil.setEnabled(false);
    EXPECT_EQ(count(*first, "Relentless"), 1u);
    getWorld().setAuthoritative(true);
    vigil.setEnabled(false);
    EXPECT_EQ(count(*first, "Relentless"), 0u);

    // A unit that came later waits for the tactic to be applied again.
    vigil.setEnabled(true);
    Unit& late = add(9, 2);
    vigil.reapplyModifiers();
    EXPECT_EQ(count(late, "Relentless"), 0u);
}

TEST_F(TacticsTest, BeginningAppliesEveryListAndTellsThePlayersListeners)
{
    Activations heard;
    getWorld().getPlayerManager().getListeners().add(heard);
    auto& rally = faction<Tactic>("AlphaRally");
    const double ore = player->getResources().getOre();
    rally.begin();
    getWorld().getPlayerManager().getListeners().remove(heard);

    EXPECT_DOUBLE_EQ(player->getResources().getOre(), ore + 10.0);
    EXPECT_EQ(count(*first, "Inspiring"), 1u);
    EXPECT_EQ(count(*second, "Inspiring"), 1u);
    ASSERT_EQ(heard.tactics.size(), 1u);
    EXPECT_EQ(heard.tactics.front(), &rally);
    EXPECT_EQ(heard.players.front(), player);
    EXPECT_FALSE(rally.isCanticle());
}

TEST_F(TacticsTest, OnlyAListThatReachesSomethingBusyHoldsTheTacticBack)
{
    auto& cities = own<Tactic>(*player, "<tactic><cityModifiers><modifier><effects><population add=\"1\"/></effects></modifier></cityModifiers></tactic>");
    auto& units = own<Tactic>(*player, "<tactic><unitModifiers><modifier><effects><morale add=\"1\"/></effects></modifier></unitModifiers></tactic>");
    auto& weapons = own<Tactic>(*player, "<tactic><weaponModifiers><modifier><effects><damage add=\"1\"/></effects></modifier></weaponModifiers></tactic>");
    EXPECT_TRUE(cities.canBegin(nullptr));
    EXPECT_TRUE(units.canBegin(nullptr));

    auto& timed = own<DeployCity>(*city, "<deployCity/>");
    city->setOrder(Order(timed, nullptr));
    ASSERT_TRUE(city->isBusy());
    EXPECT_FALSE(cities.canBegin(nullptr));
    EXPECT_TRUE(units.canBegin(nullptr));

    first->getTile().setAffectingAction(&timed);
    ASSERT_TRUE(first->getTile().isBlocked(true));
    EXPECT_FALSE(units.canBegin(nullptr));
    EXPECT_TRUE(weapons.canBegin(nullptr));
    first->getTile().setAffectingAction(nullptr);

    // Properties: the lists' own lines, no trailing break.
    auto& bare = own<Tactic>(*player, "<tactic/>");
    EXPECT_EQ(bare.getProperties(), "");
    ModifierParameters parameters = weapons.getModifierParameters();
    parameters.conditionParameters = &UniversalConditionParameters::getInstance();
    const std::string expected =
        weapons.getTacticData().weaponModifiers->getProperties(parameters, PropertiesFilter());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(weapons.getProperties(), expected);
}

TEST_F(TacticsTest, APrayersRankFollowsItsQualifyingUnits)
{
    auto& hymn = faction<Canticle>("AlphaHymn");
    EXPECT_TRUE(hymn.isCanticle());
    EXPECT_EQ(hymn.getRank(), -1);
    EXPECT_FALSE(hymn.hasValidTarget());
    EXPECT_EQ(hymn.getInfluenceCost(hymn.getModifierParameters()), 0.0);
    EXPECT_TRUE(hymn.isUnlocked()) << "no rank does not lock a prayer";

    map.addTrait(*first, "Veteran");
    EXPECT_EQ(hymn.getRank(), 0);
    const double single = hymn.getInfluenceCost(hymn.getModifierParameters());
    EXPECT_GT(single, 0.0);
    map.addTrait(*second, "Veteran");
    for (int column = 0; column < 3; ++column) {
        map.addTrait(add(6 + column, 6), "Veteran");
    }
    EXPECT_EQ(hymn.getRank(), 2);
    EXPECT_DOUBLE_EQ(hymn.getInfluenceCost(hymn.getModifierParameters()), 3.0 * single);

    // Without a rank maximum only the first unit counts.
    auto& plain = own<Praxival>(*player, "<praxival><unitModifiers><modifier><conditions><unit><trait name=\"Shaken\"/></unit></conditions><effects><morale add=\"1\"/></effects></modifier></unitModifiers></praxival>");
    // The city's headquarters unit is the player's first.
    map.addTrait(*first, "Shaken");
    EXPECT_EQ(plain.getRank(), -1);
    map.addTrait(city->getHeadquartersUnit(), "Shaken");
    EXPECT_EQ(plain.getRank(), 0);
    EXPECT_EQ(plain.getScore(nullptr), 0.0);
}

TEST_F(TacticsTest, ScoresFollowTheStrategysWeights)
{
    ai::PlayerStrategy& strategy = player->getStrategy();
    const std::size_t energy = 9;
    const std::size_t influence = 16;
    auto& purchase = own<PurchaseEnergy>(*player, "<purchaseEnergy/>");
    auto& hunger = own<SoulHunger>(*player, "<soulHunger/>");
    strategy.setWeight(energy, 3.0);
    strategy.setWeight(influence, 1.0);
    EXPECT_DOUBLE_EQ(purchase.getScore(nullptr), 2.0);
    const std::vector<ai::OrderAgent::Candidate> candidates = offered(purchase);
    ASSERT_EQ(candidates.size(), 1u) << "one candidate, without a target";
    EXPECT_EQ(candidates[0].action, &purchase);
    EXPECT_EQ(candidates[0].target, nullptr);
    strategy.setWeight(energy, 1.0);
    EXPECT_DOUBLE_EQ(purchase.getScore(nullptr), 0.0);

    for (const auto& [weight, score] : std::vector<std::pair<double, double>>{
             {0.25, 1.0}, {0.2501, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 1.0}}) {
        strategy.setWeight(influence, weight);
        EXPECT_EQ(hunger.getScore(nullptr), score) << weight;
    }

    // The plain tactic: the best weighted gain of its strategy list.
    auto& tactic = own<Tactic>(*player, "<tactic><strategyModifiers><modifier><effects><increaseOreScore add=\"2\"/></effects></modifier></strategyModifiers></tactic>");
    strategy.setWeight(18, 1.5);
    EXPECT_DOUBLE_EQ(tactic.getScore(nullptr), 3.0);
    EXPECT_EQ(own<Tactic>(*player, "<tactic/>").getScore(nullptr), 0.0);

    // City tactics read the city's own loyalty and population-limit weights.
    auto& bliss = own<TranscendentBliss>(*city, "<transcendentBliss/>");
    ai::CityStrategy& cityWeights = city->getStrategy();
    strategy.setWeight(influence, 0.5);
    cityWeights.setWeight(ai::CityStrategy::loyaltyNumber, 0.5);
    EXPECT_DOUBLE_EQ(bliss.getScore(nullptr), 0.5);
    cityWeights.setWeight(ai::CityStrategy::loyaltyNumber, 0.4);
    EXPECT_EQ(bliss.getScore(nullptr), 0.0);

    auto& arrivals = own<IthmereiArrivals>(*city, "<ithmereiArrivals/>");
    const std::uint32_t required = city->getPopulationRequired();
    strategy.setWeight(influence, 0.0);
    cityWeights.setWeight(ai::CityStrategy::populationLimitNumber, 0.0);
    city->getResources().setPopulation(required + 1);
    EXPECT_EQ(arrivals.getScore(nullptr), 1.0);
    city->getResources().setPopulation(required + 2);
    EXPECT_EQ(arrivals.getScore(nullptr), 0.0);
    city->getResources().setPopulation(required + 1);
    cityWeights.setWeight(ai::CityStrategy::populationLimitNumber, 0.5);
    EXPECT_EQ(arrivals.getScore(nullptr), 0.0);
    cityWeights.setWeight(ai::CityStrategy::populationLimitNumber, 0.0);
    strategy.setWeight(influence, 0.1);
    EXPECT_EQ(arrivals.getScore(nullptr), 0.0);
}

TEST_F(TacticsTest, ACanticleAnswersUnitsThatFaceEnemies)
{
    ai::PlayerStrategy& strategy = player->getStrategy();
    strategy.resizeTileData(getWorld().getTileManager().getAllocatedSize());
    auto& hymn = faction<Canticle>("AlphaHymn");
    strategy.setWeight(16, 0.0);
    strategy.getTileData(second->getTile()).enemyStrengthNearby = 2.0;
    EXPECT_EQ(hymn.getScore(nullptr), 0.0);
    map.addTrait(*first, "Torvaskelandrites/CanticlesOfTheCorvandel");
    EXPECT_EQ(hymn.getScore(nullptr), 0.0) << "its unit faces nobody";
    map.addTrait(*second, "Torvaskelandrites/CanticlesOfTheCorvandel");
    EXPECT_EQ(hymn.getScore(nullptr), 1.0);
    strategy.setWeight(16, 0.1);
    EXPECT_EQ(hymn.getScore(nullptr), 0.0) << "influence is wanted";
}

TEST_F(TacticsTest, ARiteCountsItsTypesInACityWithPeopleToSpare)
{
    auto& rite = adopt<Rite>(*city, std::make_unique<GenericAction<HeadquartersRite>>(getWorld()));
    const std::uint32_t required = city->getPopulationRequired();
    city->getResources().setPopulation(required + 1);
    EXPECT_EQ(rite.getScore(nullptr), 0.0);
    city->getResources().setPopulation(required + 2);
    // One headquarters, listed twice.
    EXPECT_DOUBLE_EQ(rite.getScore(nullptr), 0.755);
    EXPECT_EQ(own<Rite>(*city, "<rite/>").getScore(nullptr), 0.0);

    // A kind whose types the world lacks, without a fallback type, cannot be made.
    const std::string message = ferun::test::messageOf([&] { GenericAction<RiteOfPestilence> pestilence(getWorld()); });
    EXPECT_NE(message.find("does not exist"), std::string::npos) << message;
}

// A tactic does its work as it begins and its order ends in the next update pass: the use is
// processed (its cooldown runs), the end is announced, the tiles its lists touched are given
// back, and the order queued behind it begins. Nothing is refunded once it has begun.
TEST_F(TacticsTest, ATacticsOrderEndsRightAfterItBeginsAndTheNextOrderFollows)
{
    // The player's actions as a game gives them, Idle among them.
    player->setTypeAndPlayer(getWorld().getFactionManager().get("Alpha"), *player);
    auto& rally = dynamic_cast<Tactic&>(*player->getActions().find("AlphaRally"));
    auto& ore = dynamic_cast<Tactic&>(*player->getActions().find("PurchaseOre"));
    Activations heard;
    getWorld().getPlayerManager().getListeners().add(heard);
    const double influence = player->getResources().getInfluence();
    player->enqueueOrder(Order(rally, nullptr));
    const double paidForRally = player->getResources().getInfluence();
    player->enqueueOrder(Order(ore, nullptr));
    ASSERT_LT(player->getResources().getInfluence(), paidForRally);
    ASSERT_LT(paidForRally, influence);

    player->update(0.0);
    ASSERT_EQ(player->getCurrentOrder().action, &rally);
    EXPECT_EQ(heard.tactics.size(), 1u);
    EXPECT_EQ(first->getTile().getAffectingAction(), &rally) << "held while current";
    // Neither the player's cancel nor a computer player's clearing of the queue takes back what
    // the begun tactic did.
    player->cancelOrder(player->getCurrentOrder().id);
    player->cancelAllOrders();
    EXPECT_EQ(player->getCurrentOrder().action, &rally);
    EXPECT_EQ(player->getOrders().size(), 1u) << "the running tactic stays, the queued purchase goes";
    EXPECT_DOUBLE_EQ(player->getResources().getInfluence(), paidForRally) << "only the purchase is refunded";
    player->enqueueOrder(Order(ore, nullptr));

    player->update(1.0 / 30.0);
    EXPECT_TRUE(player->getCurrentOrder().action->isIdle());
    EXPECT_GT(rally.getCooldownRemaining(), 0.0);
    EXPECT_TRUE(rally.isExhausted()) << "its button no longer takes clicks";
    EXPECT_EQ(first->getTile().getAffectingAction(), nullptr);
    EXPECT_EQ(second->getTile().getAffectingAction(), nullptr);

    // The purchase begins and ends the same way.
    const double oreStock = player->getResources().getOre();
    player->update(1.0 / 30.0);
    EXPECT_EQ(player->getCurrentOrder().action, &ore);
    EXPECT_DOUBLE_EQ(player->getResources().getOre(), oreStock + 20.0);
    player->update(1.0 / 30.0);
    EXPECT_TRUE(player->getCurrentOrder().action->isIdle());
    EXPECT_TRUE(player->getOrders().empty());
    getWorld().getPlayerManager().getListeners().remove(heard);
    // Idle begins after each.
    EXPECT_EQ(heard.orders, (std::vector<std::string>{"begun", "ended", "begun", "begun", "ended", "begun"}));

    // A city's tactic, whatever its definition's duration, ends the same way.
    CityOrders cityHeard;
    getWorld().getCityManager().getListeners().add(cityHeard);
    auto& bliss = own<Tactic>(*city, "<transcendentBliss durationInSeconds=\"0\" cooldown=\"2\"><unitModifiers><modifier><effects>"
                                     "<morale add=\"1\"/></effects></modifier></unitModifiers></transcendentBliss>");
    city->enqueueOrder(Order(bliss, nullptr));
    city->update(0.0);
    EXPECT_EQ(city->getCurrentOrder().action, &bliss);
    EXPECT_EQ(first->getTile().getAffectingAction(), &bliss);
    city->update(1.0 / 30.0);
    getWorld().getCityManager().getListeners().remove(cityHeard);
    EXPECT_TRUE(city->getCurrentOrder().action->isIdle());
    EXPECT_TRUE(bliss.isExhausted());
    EXPECT_EQ(first->getTile().getAffectingAction(), nullptr);
    EXPECT_EQ(cityHeard.orders, (std::vector<std::string>{"begun", "ended", "begun"}));
}
