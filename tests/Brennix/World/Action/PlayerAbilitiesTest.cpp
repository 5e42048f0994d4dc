#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Player/DeployUnit.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Player/GenericPlayerAbility.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace brennix::world;
using namespace brennix::world::action;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// A Compact player and a Beta player with a city at (6, 4) on a map of 10 x 8 tiles.
class PlayerAbilitiesTest : public testing::Test {
protected:
    PlayerAbilitiesTest() : world(makeWorld(data)), map(getWorld(), 10, 8)
    {
        player = &map.addPlayer("Alpha");
        // The faction is the player's actor type, as the start of a game makes it.
        player->setType(player->findFaction());
        player->initializeActions();
        enemy = &map.addPlayer("Beta");
        map.finish();
        getWorld().getWorldParameters().setTurn(2);
        player->getResources().setInfluence(100.0, false);
        enemyCity = getWorld().getCityManager().add(std::make_unique<City>(*enemy, map.tile(6, 4)));
        enemyCity->found();
    }

    // A creature that gains levels and costs ore.
    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
    {
        directory.write("Units/Neutral/Grazer.xml", R"(<unit>
	<modifiers><modifier><effects><movementMax base="2"/><hitpointsMax base="6"/><oreCost base="10"/><levelMax base="5"/></effects></modifier></modifiers>
</unit>)");
        return TestMap::makeWorld(directory);
    }

    World& getWorld() const { return world->get(); }
    Tile& tile(int column, int row) const { return map.tile(column, row); }

    std::unique_ptr<Action> make(const std::string& xml) const
    {
        const auto tree = brennix::test::parseXML(xml);
        return getWorld().getActionFactory().create(*tree.begin());
    }

    // The factory's action for the element, as one of the player's own.
    template <typename T>
    T& give(const std::string& xml) const
    {
        std::unique_ptr<Action> made = make(xml);
        T& action = dynamic_cast<T&>(*made);
        action.setActor(player);
        player->getActions().add(std::move(made));
        return action;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
    City* enemyCity = nullptr;
};

} // namespace

TEST_F(PlayerAbilitiesTest, ADeployedUnitArrivesWithoutBudgetsAndAppears)
{
    auto& deploy = give<DeployUnit>("<deployUnit unit=\"Alpha/Bastion\"><beginTargets><target/></beginTargets></deployUnit>");
    EXPECT_EQ(deploy.getData().getName(), "DeployUnit/Alpha/Bastion");
    EXPECT_TRUE(deploy.isValid(&tile(2, 2)));
    player->setVisible(tile(2, 3), false);
    EXPECT_FALSE(deploy.isValid(&tile(2, 3)));

    player->setOrder(Order(deploy, &tile(2, 2)));
    deploy.end();
    Unit* unit = tile(2, 2).getUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->findPlayer(), player);
    EXPECT_EQ(unit->getType().getName(), "Alpha/Bastion");
    EXPECT_DOUBLE_EQ(unit->getActionPoints(), 0.0);
    EXPECT_DOUBLE_EQ(unit->getMovement(), 0.0);
    EXPECT_EQ(unit->getCurrentOrder().action, unit->getActions().getAppear());
    EXPECT_TRUE(player->getCurrentOrder().action->isIdle());
}

TEST_F(PlayerAbilitiesTest, ATileTakenDuringTheOrderGetsNothingAndThePlayerIsPaidBack)
{
    auto& deploy = give<DeployUnit>(R"(<deployUnit unit="Alpha/Bastion">
        <beginTargets><target/></beginTargets>
        <modifiers><modifier><effects><influenceCost base="20"/></effects></modifier></modifiers>
    </deployUnit>)");
    const std::size_t units = getWorld().getUnitManager().getEntities().size();
    const double cost = deploy.getInfluenceCost(ModifierParameters(deploy));
    ASSERT_GT(cost, 0.0);
    player->enqueueOrder(Order(deploy, &tile(2, 2)));
    EXPECT_DOUBLE_EQ(player->getResources().getInfluence(), 100.0 - cost);
    player->updateOrder(0.0);
    ASSERT_EQ(player->getCurrentOrder().action, &deploy);
    Unit& intruder = map.addUnit(2, 2, *enemy, "Alpha/Trooper");
    deploy.end();
    EXPECT_EQ(tile(2, 2).getUnit(), &intruder);
    EXPECT_EQ(getWorld().getUnitManager().getEntities().size(), units + 1);
    EXPECT_DOUBLE_EQ(player->getResources().getInfluence(), 100.0);
    EXPECT_TRUE(player->getCurrentOrder().action->isIdle());
}

TEST_F(PlayerAbilitiesTest, AScaledInfluenceCostMakesTheFirstUnitFree)
{
    auto& deploy = give<DeployUnit>(R"(<deployUnit unit="Alpha/Bastion" scaleInfluenceCost="1">
        <beginTargets><target/></beginTargets>
        <modifiers><modifier><effects><influenceCost base="20"/></effects></modifier></modifiers>
    </deployUnit>)");
    const ModifierParameters parameters(deploy);
    const double base = 20.0 * getWorld().getWorldParameters().getPaceModifier() *
                        getWorld().getWorldParameters().getResourceCostModifier();
    EXPECT_DOUBLE_EQ(deploy.getInfluenceCost(parameters), 0.0);
    map.addUnit(1, 1, *player, "Alpha/Bastion");
    EXPECT_DOUBLE_EQ(deploy.getInfluenceCost(parameters), base);
    map.addUnit(1, 2, *player, "Alpha/Bastion");
    EXPECT_DOUBLE_EQ(deploy.getInfluenceCost(parameters), 2.0 * base);
    // Only a harvester scores.
    EXPECT_DOUBLE_EQ(deploy.getScore(&tile(3, 3)), 0.0);
}

TEST_F(PlayerAbilitiesTest, TargetsMustBeSeenUnlessTheTargetSaysOtherwiseAndNeverInvulnerable)
{
    auto& sighted = give<OrbitalScan>("<orbitalScan><beginTargets><target/></beginTargets></orbitalScan>");
    auto& blind = give<OrbitalBombardment>("<orbitalBombardment><beginTargets><target sighted=\"0\"/></beginTargets></orbitalBombardment>");
    player->setVisible(tile(1, 1), false);
    EXPECT_FALSE(sighted.isValid(&tile(1, 1)));
    EXPECT_TRUE(blind.isValid(&tile(1, 1)));
    EXPECT_TRUE(sighted.isValid(&tile(2, 1)));
    map.addUnit(2, 1, *enemy, "Alpha/Trooper", {"Invulnerable"});
    EXPECT_FALSE(sighted.isValid(&tile(2, 1)));
    const std::string message = ferun::test::messageOf([&] { static_cast<void>(sighted.isValid(nullptr)); });
    EXPECT_NE(message.find("Assertion \"targetTile\" failed."), std::string::npos) << message;

    // A player who has lost or won has no powers left.
    EXPECT_FALSE(sighted.isExhausted());
    player->setLost(true);
    EXPECT_TRUE(sighted.isExhausted());
}

TEST_F(PlayerAbilitiesTest, TargetCostsAreHeldPaidAndLabelled)
{
    auto& subvert = give<SubvertCity>("<subvertCity><beginTargets><target/></beginTargets></subvertCity>");
    enemyCity->getResources().setPopulation(6);
    EXPECT_DOUBLE_EQ(subvert.getTargetCost(tile(6, 4)), 60.0);
    EXPECT_DOUBLE_EQ(subvert.getTargetCost(tile(1, 1)), 0.0);
    player->getResources().setInfluence(60.0, false);
    EXPECT_TRUE(subvert.isValid(&tile(6, 4)));
    EXPECT_EQ(subvert.getTargetLabel(tile(6, 4)).find("GUI/Red"), std::string::npos);
    player->getResources().setInfluence(59.0, false);
    EXPECT_FALSE(subvert.isValid(&tile(6, 4)));
    // The map still marks it, with its price in red; a tile the ability cannot take it does not.
    EXPECT_TRUE(subvert.isHighlightedTarget(&tile(6, 4)));
    player->setVisible(tile(2, 2), false);
    EXPECT_FALSE(subvert.isHighlightedTarget(&tile(2, 2)));
    const std::string label = subvert.getTargetLabel(tile(6, 4));
    EXPECT_NE(label.find("<style color='GUI/Red'/>-60"), std::string::npos) << label;
    // The map's yield overlay asks through the action base: the price over every tile the
    // ability could take, affordable or not.
    const Action& asked = subvert;
    EXPECT_TRUE(asked.hasTileHint());
    EXPECT_EQ(asked.getTileHint(&tile(6, 4)), label);
    EXPECT_TRUE(asked.isValidTarget(&tile(6, 4)));
    EXPECT_FALSE(asked.isValidTarget(&tile(2, 2)));
    // The headquarters stands on the city tile; an AI that spends influence wants the city.
    player->getStrategy().setWeight(16, 0.0);
    EXPECT_DOUBLE_EQ(subvert.getScore(&tile(6, 4)), 6.0 / 12.0 + 0.5);
    player->getStrategy().setWeight(16, 0.5);
    EXPECT_DOUBLE_EQ(subvert.getScore(&tile(6, 4)), 0.0);

    // Paying happens when the order begins.
    player->getResources().setInfluence(100.0, false);
    player->setOrder(Order(subvert, &tile(6, 4)));
    EXPECT_DOUBLE_EQ(player->getResources().getInfluence(), 40.0);
}

TEST_F(PlayerAbilitiesTest, ConvertingACreatureCostsThriceItsCostsRaisedByLevel)
{
    auto& convert = give<ConvertWildlife>("<convertWildlife><beginTargets><target/></beginTargets></convertWildlife>");
    Unit& trooper = map.addUnit(3, 3, *enemy, "Neutral/Grazer");
    const double costs = trooper.getType().getOreCost(ModifierParameters(trooper));
    ASSERT_GT(costs, 0.0);
    EXPECT_DOUBLE_EQ(convert.getTargetCost(tile(3, 3)), 3.0 * costs);
    trooper.setExperience(Unit::getExperienceForLevel(5.0), nullptr);
    ASSERT_EQ(trooper.getLevel(), 5);
    EXPECT_DOUBLE_EQ(convert.getTargetCost(tile(3, 3)), 3.0 * 1.5 * costs);
    // Scores run on the computer players' workers: an empty tile scores 0 rather than failing.
    EXPECT_DOUBLE_EQ(convert.getScore(&tile(4, 4)), 0.0);
}

TEST_F(PlayerAbilitiesTest, ARedoubtKeepsItsDistanceFromCityCentres)
{
    auto& redoubt = give<LumveyRedoubt>("<lumveyRedoubt><beginTargets><target/></beginTargets></lumveyRedoubt>");
    EXPECT_EQ(redoubt.getMinCityDistance(), 5);
    // (6, 4) is the enemy's city centre; (2, 4) lies four tiles from it, (1, 4) five.
    ASSERT_EQ(tile(2, 4).getDistance(tile(6, 4)), 4u);
    EXPECT_FALSE(redoubt.isValid(&tile(2, 4)));
    ASSERT_EQ(tile(1, 4).getDistance(tile(6, 4)), 5u);
    EXPECT_TRUE(redoubt.isValid(&tile(1, 4)));

    for (const std::string distance : {"0", "10", "-3"}) {
        const std::string message =
            ferun::test::messageOf([&] { make("<lumveyRedoubt minCityDistance=\"" + distance + "\"/>"); });
        EXPECT_NE(message.find("minCityDistance"), std::string::npos) << message;
    }
    EXPECT_NO_THROW(make("<lumveyRedoubt minCityDistance=\"9\"/>"));
}

TEST_F(PlayerAbilitiesTest, AComputerPlayerRatesARedoubtSiteByItsOwnRecordOfTheTile)
{
    auto& redoubt = give<LumveyRedoubt>("<lumveyRedoubt><beginTargets><target/></beginTargets></lumveyRedoubt>");
    player->setStartTile(&tile(1, 1));
    Tile& site = tile(1, 5);
    const double far = std::pow(0.9, static_cast<double>(site.getDistance(tile(1, 1))) / 16.0);
    const double own = site.getCitySiteScore(*player);
    EXPECT_DOUBLE_EQ(redoubt.getScore(&site), own >= 0.25 ? far * own : 0.0);

    // A computer player reads the value its last strategy pass kept for the tile, not the tile's.
    player->setComputer(true);
    ai::PlayerStrategy& strategy = player->getStrategy();
    strategy.resizeTileData();
    strategy.getTileData(site).citySiteScore = 0.8;
    EXPECT_DOUBLE_EQ(redoubt.getScore(&site), far * 0.8);
    strategy.getTileData(site).citySiteScore = 0.2;
    EXPECT_EQ(redoubt.getScore(&site), 0.0) << "a poor site";
}

TEST_F(PlayerAbilitiesTest, StrikesFromAboveGoWhereThePlayersForcesStandNear)
{
    Action& bombardment = give<OrbitalBombardment>("<orbitalBombardment><beginTargets><target/></beginTargets></orbitalBombardment>");
    Action& artillery = give<LumveyArtillery>("<lumveyArtillery><beginTargets><target/></beginTargets></lumveyArtillery>");
    Action& litany = give<LitanyOfTheDizivuzuvaviv>(
        "<litanyOfTheDizivuzuvaviv><beginTargets><target/></beginTargets></litanyOfTheDizivuzuvaviv>");
    ai::PlayerStrategy& strategy = player->getStrategy();
    strategy.resizeTileData();
    strategy.setWeight(ai::Strategy::Weights::influence, 0.0);
    Tile& target = tile(6, 4);
    for (const Action* strike : {&bombardment, &artillery, &litany}) {
        EXPECT_EQ(strike->getScore(&target), 0.0) << "nobody near to follow up";
    }
    strategy.getTileData(target).ownStrengthNearby = 2.0;
    for (const Action* strike : {&bombardment, &artillery, &litany}) {
        EXPECT_EQ(strike->getScore(&target), 1.0);
    }
    strategy.setWeight(ai::Strategy::Weights::influence, 0.5);
    for (const Action* strike : {&bombardment, &artillery, &litany}) {
        EXPECT_EQ(strike->getScore(&target), 0.0) << "influence held back";
    }
}

TEST_F(PlayerAbilitiesTest, TheGateFactionRaisesItsCitiesWithItsRedoubtAndStirsUnrestInOthers)
{
    Player& oravi = map.addPlayer("Oravi");
    oravi.setType(oravi.findFaction());
    oravi.initializeActions();
    oravi.getResources().setInfluence(100.0, false);
    auto* redoubt = dynamic_cast<LumveyRedoubt*>(oravi.getActions().find("Oravi/LumveyRedoubt"));
    auto* subvert = dynamic_cast<SubvertCity*>(oravi.getActions().find("SubvertCity"));
    ASSERT_NE(redoubt, nullptr);
    ASSERT_NE(subvert, nullptr);

    // The redoubt keeps five tiles from the Beta city centre and founds a gate city of its own.
    EXPECT_FALSE(redoubt->isValid(&tile(2, 4)));
    ASSERT_TRUE(redoubt->isValid(&tile(1, 4)));
    const double cost = redoubt->getInfluenceCost(ModifierParameters(*redoubt));
    ASSERT_GT(cost, 0.0);
    oravi.enqueueOrder(Order(*redoubt, &tile(1, 4)));
    oravi.updateOrder(0.0);
    const City* gateCity = tile(1, 4).getCity();
    ASSERT_NE(gateCity, nullptr);
    EXPECT_EQ(&gateCity->getPlayer(), &oravi);
    EXPECT_EQ(gateCity->getType().getName(), "Oravi");
    EXPECT_EQ(gateCity->getHeadquartersUnit().getType().getName(), "Oravi/Headquarters");
    EXPECT_DOUBLE_EQ(oravi.getResources().getInfluence(), 100.0 - cost);
    // The faction keeps a stock of requisitions; the Compact has none to keep.
    oravi.getResources().setRequisitions(7.0, false);
    player->getResources().setRequisitions(7.0, false);
    EXPECT_DOUBLE_EQ(oravi.getResources().getRequisitions(), 7.0);
    EXPECT_DOUBLE_EQ(player->getResources().getRequisitions(), 0.0);

    // Subverting the Beta city costs ten influence a head and leaves it restless.
    enemyCity->getResources().setPopulation(3);
    oravi.getResources().setInfluence(50.0, false);
    ASSERT_DOUBLE_EQ(subvert->getTargetCost(tile(6, 4)), 30.0);
    ASSERT_TRUE(subvert->isValid(&tile(6, 4)));
    oravi.setOrder(Order(*subvert, &tile(6, 4)));
    EXPECT_DOUBLE_EQ(oravi.getResources().getInfluence(), 20.0);
    EXPECT_NE(enemyCity->getTraits().find("Unrest"), nullptr);
    EXPECT_EQ(&enemyCity->getPlayer(), enemy);

    // A computer player of the faction weighs sites through the same redoubt.
    oravi.setComputer(true);
    oravi.getStrategy().resizeTileData();
    EXPECT_NO_THROW(oravi.getStrategy().setTileData());
}
