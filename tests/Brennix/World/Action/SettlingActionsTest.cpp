#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/City/AcquireTile.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/City/ClearTile.h"
#include "Brennix/World/Action/Player/DeployCity.h"
#include "Brennix/World/Action/Unit/FoundCity.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Unit/Heal.h"
#include "Brennix/World/Action/Unit/Shop.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupResources.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/AI/CityStrategy.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/CitySiteSurvey.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Unit/ResourceBlocks.h"
#include "Brennix/World/Support/GeneratedWorld.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Notification/TileClearedNotification.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace brennix::world;
using namespace brennix::world::action;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// A map of 40 x 10 tiles for one Alpha player and a Beta neighbour; tiles have no building
// slots until a test lays "Plain" (3 slots) or "Deposit" (1 slot) on them.
class SettlingActionsTest : public testing::Test {
protected:
    SettlingActionsTest() : world(TestMap::makeWorld(data)), map(getWorld(), 40, 10)
    {
        player = &map.addPlayer("Alpha");
        enemy = &map.addPlayer("Beta");
        map.addPlayer("Neutral").setNeutral(true);
        map.finish();
        getWorld().getWorldParameters().setTurn(2);
        // The faction is the player's actor type: its actions and idling, as a new game gives them.
        player->setType(&player->getFaction());
        player->initializeActions();
        player->getResources().setInfluence(100.0, false);
        player->getResources().setOre(100.0, false);
    }

    World& getWorld() const { return world->get(); }
    Tile& tile(int column, int row) const { return map.tile(column, row); }
    Tile& plain(int column, int row) const
    {
        map.addFeature(column, row, "Plain");
        return tile(column, row);
    }

    Unit& add(const std::string& type, int column, int row, Player& owner) const
    {
        Unit& unit = map.addUnit(column, row, owner, type);
        unit.setTypeAndPlayer(getWorld().getUnitTypeManager().get(type), owner);
        unit.setActionPoints(1.0);
        unit.setMovement(unit.getMovementMax());
        return unit;
    }

    // A live action of the actor made from a definition, as the actor's type would give it.
    template <typename T>
    T& own(Actor& actor, const std::string& xml) const
    {
        const auto tree = brennix::test::parseXML(xml);
        std::unique_ptr<Action> made = getWorld().getActionFactory().create(*tree.begin());
        made->setActor(&actor);
        Action& added = *getWorld().getActionManager().add(std::move(made));
        actor.getActions().insert(added);
        return dynamic_cast<T&>(added);
    }

    // The targets the action offers a computer player, in order.
    std::vector<const Tile*> offered(Action& action) const
    {
        ai::OrderAgent agent(getWorld().getAI());
        action.addOrders(agent);
        std::vector<const Tile*> targets;
        for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
            EXPECT_EQ(candidate.action, &action);
            targets.push_back(candidate.target);
        }
        return targets;
    }

    City& cityAt(Player& owner, int column, int row) const
    {
        Tile& centre = plain(column, row);
        DeployCity::foundCity(owner, centre);
        return *centre.getCity();
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
};

} // namespace

// -- Founding and deployment --

TEST_F(SettlingActionsTest, DeployingNeedsASeenEmptyUnownedSiteAwayFromEveryCityCentre)
{
    auto& deploy = own<DeployCity>(*player, "<deployCity/>");
    EXPECT_EQ(deploy.getMinCityDistance(), 5);
    cityAt(*enemy, 10, 5);

    // Four steps from a centre is too near for a distance of 5, five steps is not.
    EXPECT_FALSE(deploy.isValid(&plain(14, 5)));
    EXPECT_TRUE(deploy.isValid(&plain(15, 5)));
    // Two free slots qualify, one does not.
    map.addFeature(20, 5, "Deposit");
    EXPECT_FALSE(deploy.isValid(&tile(20, 5)));
    map.addFeature(20, 5, "Deposit");
    EXPECT_TRUE(deploy.isValid(&tile(20, 5)));
    // Fog, any unit, a city's territory.
    player->setVisible(plain(22, 5), false);
    EXPECT_FALSE(deploy.isValid(&tile(22, 5)));
    add("Alpha/Trooper", 24, 5, *player);
    EXPECT_FALSE(deploy.isValid(&plain(24, 5)));
    Tile& owned = plain(11, 5);
    tile(10, 5).getCity()->acquireTile(owned);
    EXPECT_FALSE(deploy.isValid(&owned));

    // With a distance of 1 no centre is too near.
    auto& close = own<DeployCity>(*player, "<deployCity minCityDistance=\"1\"/>");
    EXPECT_TRUE(close.isValid(&plain(12, 3)));
    EXPECT_FALSE(deploy.isValid(&tile(12, 3)));

    // A player that has lost deploys nothing.
    EXPECT_FALSE(deploy.isExhausted());
    player->setLost(true);
    EXPECT_TRUE(deploy.isExhausted());
}

TEST_F(SettlingActionsTest, AUnitFoundsOnExploredSitesThatFogHidesUnitsOn)
{
    Unit& settler = add("Alpha/Settler", 20, 5, *player);
    auto& found = dynamic_cast<FoundCity&>(*settler.getActions().getFoundCity());
    EXPECT_EQ(found.getMinCityDistance(), 4);
    EXPECT_FALSE(found.isAvailable());
    EXPECT_TRUE(found.movesToTarget());
    cityAt(*enemy, 10, 5);

    EXPECT_FALSE(found.isValid(&plain(13, 5)));
    EXPECT_TRUE(found.isValid(&plain(14, 5)));
    // Its own tile: the founder does not block itself.
    EXPECT_TRUE(found.isValid(&plain(20, 5)));

    // A mobile stranger blocks only where the player sees it; an immobile one always.
    Unit& stranger = add("Alpha/Trooper", 24, 5, *enemy);
    plain(24, 5);
    EXPECT_FALSE(found.isValid(&tile(24, 5)));
    player->setVisible(tile(24, 5), false);
    EXPECT_TRUE(found.isValid(&tile(24, 5)));
    stranger.getActions().setMove(nullptr);
    EXPECT_FALSE(found.isValid(&tile(24, 5)));
    // Unexplored, or inside a city's territory: no founding.
    player->setExplored(plain(26, 5), false);
    EXPECT_FALSE(found.isValid(&tile(26, 5)));
    tile(10, 5).getCity()->acquireTile(plain(11, 5));
    EXPECT_FALSE(found.isValid(&tile(11, 5)));

    // From a transport it can neither be used nor validated.
    Unit& transport = add("Alpha/Transport", 30, 5, *player);
    settler.setTransport(&transport);
    EXPECT_FALSE(found.isUsable());
    EXPECT_FALSE(found.isValid(&tile(20, 5)));
    settler.setTransport(nullptr);

    // An immobile founder founds only where it stands.
    settler.getActions().setMove(nullptr);
    EXPECT_FALSE(found.isValid(&tile(14, 5)));
    EXPECT_TRUE(found.isValid(&tile(20, 5)));
}

TEST_F(SettlingActionsTest, ComputerPlayersAreOfferedOnlyTheSitesACityMayTake)
{
    // A settler offers the tile it stands on, once a city may stand there.
    Unit& settler = add("Alpha/Settler", 20, 5, *player);
    Action& found = *settler.getActions().getFoundCity();
    EXPECT_TRUE(offered(found).empty()) << "no building slots";
    plain(20, 5);
    EXPECT_EQ(offered(found), std::vector<const Tile*>{&tile(20, 5)});

    // A deployment offers the strategy's sites where a city may be deployed now, in their order.
    auto& deploy = own<DeployCity>(*player, "<deployCity/>");
    cityAt(*enemy, 10, 5);
    player->getStrategy().setCitySites({&plain(30, 5), &plain(14, 5), &tile(33, 5), &plain(20, 5), &plain(25, 5)});
    EXPECT_EQ(offered(deploy), (std::vector<const Tile*>{&tile(30, 5), &tile(25, 5)}))
        << "not too near a centre, on a tile without slots or under the settler";
}

TEST_F(SettlingActionsTest, ACitysGroupsOfferTheTilesTheyMayAcquireOrClear)
{
    City& city = cityAt(*player, 10, 5);
    BuildingGroup& group = *city.getBuildingGroups().front();
    auto& acquire = own<AcquireTile>(group, "<acquireTile/>");
    auto& clear = own<ClearTile>(group, "<clearTile/>");
    resource::get<resource::CityRadius>(resource::block<resource::Resources>(city.getResources())) = 3.0;

    const std::vector<const Tile*> targets = offered(acquire);
    ASSERT_FALSE(targets.empty());
    for (const Tile* target : targets) {
        EXPECT_TRUE(acquire.isValid(target));
        EXPECT_LE(target->getDistance(city.getTile()), 5u);
    }
    // Low ground is never acquired.
    Tile& low = *const_cast<Tile*>(targets.front());
    low.setLevel(1);
    const std::vector<const Tile*> withoutLow = offered(acquire);
    EXPECT_EQ(std::count(withoutLow.begin(), withoutLow.end(), &low), 0);
    low.setLevel(2);

    // Clearing: the city's own tiles with something to clear, never a tile outside it.
    EXPECT_TRUE(offered(clear).empty());
    Tile& weedy = tile(11, 5);
    city.acquireTile(weedy);
    map.addFeature(11, 5, "WireWeed");
    map.addFeature(13, 5, "WireWeed");
    EXPECT_EQ(offered(clear), std::vector<const Tile*>{&weedy});
}

TEST_F(SettlingActionsTest, FoundingMakesTheCityAtOnceAndTheUnitDisappearsAtTheEnd)
{
    Unit& settler = add("Alpha/Settler", 20, 5, *player);
    Action& found = *settler.getActions().getFoundCity();
    Tile& site = plain(20, 5);
    settler.setOrder(Order(found, &site));

    ASSERT_NE(site.getCity(), nullptr);
    EXPECT_EQ(&site.getCity()->getTile(), &site);
    EXPECT_EQ(&site.getCity()->getPlayer(), player);
    EXPECT_NE(site.getUnit(), &settler);

    found.end();
    EXPECT_EQ(settler.getCurrentOrder().getAction().getData().baseName, "Disappear");
}

TEST_F(SettlingActionsTest, ADeploymentWhoseSiteWasTakenEndsWithoutACity)
{
    auto& deploy = own<DeployCity>(*player, "<deployCity/>");
    Tile& site = plain(20, 5);
    player->setOrder(Order(deploy, &site));
    add("Alpha/Trooper", 20, 5, *enemy);
    deploy.end();
    EXPECT_EQ(site.getCity(), nullptr);
    EXPECT_EQ(getWorld().getCityManager().getEntities().size(), 0u);
    EXPECT_EQ(player->getCurrentOrder().getAction().getData().baseName, "Idle");

    Tile& free = plain(25, 5);
    player->setOrder(Order(deploy, &free));
    deploy.end();
    ASSERT_NE(free.getCity(), nullptr);
    EXPECT_EQ(&free.getCity()->getPlayer(), player);
}

TEST_F(SettlingActionsTest, SiteScoresWeighDistanceAndTheStrategy)
{
    player->setComputer(true);
    ai::PlayerStrategy& strategy = player->getStrategy();
    strategy.resizeTileData(getWorld().getTileManager().getAllocatedSize());
    auto& deploy = own<DeployCity>(*player, "<deployCity/>");
    strategy.getTileData(tile(3, 5)).citySiteScore = 0.249;
    strategy.getTileData(tile(35, 5)).citySiteScore = 0.25;
    strategy.getTileData(tile(4, 5)).citySiteScore = 0.5;

    // Without a start tile the distance counts as 0.
    EXPECT_DOUBLE_EQ(deploy.getScore(&tile(35, 5)), 0.25);
    player->setStartTile(&tile(3, 5));
    EXPECT_EQ(deploy.getScore(&tile(3, 5)), 0.0);
    EXPECT_DOUBLE_EQ(deploy.getScore(&tile(35, 5)), 0.25 * 0.81);
    EXPECT_EQ(deploy.getSuggestedTargets(), (std::vector<Tile*>{&tile(4, 5), &tile(35, 5)}));

    Unit& settler = add("Alpha/Settler", 20, 5, *player);
    Action& found = *settler.getActions().getFoundCity();
    strategy.getTileData(tile(20, 5)).citySiteScore = 0.6;
    strategy.getTileData(tile(22, 5)).citySiteScore = 0.8;
    strategy.getTileData(tile(25, 5)).citySiteScore = 0.9;
    strategy.setWeight(5, 0.0);
    EXPECT_EQ(found.getScore(&tile(20, 5)), 0.0) << "a strategy that wants no cities";
    strategy.setWeight(5, 1.0);
    EXPECT_DOUBLE_EQ(found.getScore(&tile(20, 5)), 0.6);
    strategy.setFocusTile(&tile(10, 5));
    EXPECT_NEAR(found.getScore(&tile(20, 5)), 0.6 * std::pow(0.99, 10), 1e-12);
    strategy.setFocusTile(nullptr);
    // Only tiles within three steps, the better first.
    EXPECT_EQ(found.getSuggestedTargets(), (std::vector<Tile*>{&tile(22, 5), &tile(20, 5)}));

    // Founding costs more with every city the player has.
    cityAt(*player, 2, 8);
    player->getResources().setInfluence(0.0, false);
    EXPECT_EQ(found.getScore(&tile(20, 5)), 0.0) << "founding it cannot pay";
    player->getResources().setInfluence(100.0, false);
    Player& neutral = getWorld().getPlayerManager().getNeutral();
    auto& neutralDeploy = own<DeployCity>(neutral, "<deployCity/>");
    EXPECT_EQ(neutralDeploy.getScore(&tile(20, 5)), 0.0);
}

TEST_F(SettlingActionsTest, TheDistanceIsBoundedAndTheDescriptionNamesItsNumbers)
{
    for (const std::string value : {"0", "10", "-3"}) {
        const std::string message = ferun::test::messageOf([&] { own<DeployCity>(*player, "<deployCity minCityDistance=\"" + value + "\"/>"); });
        EXPECT_NE(message.find("minCityDistance"), std::string::npos) << value << ": " << message;
    }
    auto& deploy = own<DeployCity>(*player, "<deployCity minCityDistance=\"4\"/>");
    world->getApplication().getLanguage().set("Actions/DeployCityDescription", "Free %1%, loyalty %2%.");
    EXPECT_EQ(deploy.getDescription().rfind("Free 3, loyalty ", 0), 0u) << deploy.getDescription();
    // A text that is no valid format shows as it is.
    world->getApplication().getLanguage().set("Actions/DeployCityDescription", "Broken %1% %3%");
    EXPECT_EQ(deploy.getDescription(), "Broken %1% %3%");
}

// -- Acquiring and clearing tiles --

TEST_F(SettlingActionsTest, ClearingTakesFeaturesInItsOrderAndForestLeavesBrush)
{
    City& city = cityAt(*player, 10, 5);
    BuildingGroup& group = *city.getBuildingGroups().front();
    auto& clear = own<ClearTile>(group, "<clearTile/>");
    Tile& target = tile(11, 5);
    city.acquireTile(target);

    const auto column = static_cast<int>(target.getID() % 40);
    const auto row = static_cast<int>(target.getID() / 40);
    map.addFeature(column, row, "Forest");
    map.addFeature(column, row, "WireWeed");
    EXPECT_TRUE(clear.isValid(&target));
    EXPECT_EQ(clear.getScore(&target), 1.0);
    EXPECT_EQ(ClearTile::getClearableFeature(target, *player)->getType().getName(), "WireWeed");

    group.setOrder(Order(clear, &target));
    const std::size_t before = getWorld().getNotificationManager().getAllocatedSize();
    clear.end();
    EXPECT_EQ(getWorld().getNotificationManager().getAllocatedSize(), before + 1);
    EXPECT_EQ(ClearTile::getClearableFeature(target, *player)->getType().getName(), "Forest");
    group.setOrder(Order(clear, &target));
    clear.end();
    // The city's own marker stays beside what the forest left.
    ASSERT_EQ(target.getFeatures().size(), 2u);
    EXPECT_EQ(target.getFeatures().back()->getType().getName(), "LightBrush");
    EXPECT_TRUE(target.getFeatures().back()->getPlayer() == &getWorld().getPlayerManager().getNeutral());
    EXPECT_FALSE(clear.isValid(&target));
    // Nothing left: the order ends without effect or notice.
    const std::size_t after = getWorld().getNotificationManager().getAllocatedSize();
    group.setOrder(Order(clear, &target));
    clear.end();
    EXPECT_EQ(getWorld().getNotificationManager().getAllocatedSize(), after);

    // Mines before bedrock; bedrock only for a faction that does not live on biomass.
    Tile& mined = tile(30, 5);
    map.addFeature(30, 5, "Bedrock");
    map.addFeature(30, 5, "ClusterMines");
    EXPECT_EQ(ClearTile::getClearableFeature(mined, *player)->getType().getName(), "ClusterMines");
    Player& grower = map.addPlayer("Growers");
    Tile& rock = tile(32, 5);
    map.addFeature(32, 5, "Bedrock");
    EXPECT_EQ(ClearTile::getClearableFeature(rock, grower), nullptr);
    EXPECT_NE(ClearTile::getClearableFeature(rock, *player), nullptr);
    // A tile outside the city is never a target.
    map.addFeature(32, 7, "WireWeed");
    EXPECT_FALSE(clear.isValid(&tile(32, 7)));
}

TEST_F(SettlingActionsTest, AnAcquisitionGathersCappedProductionThenTakesTheTile)
{
    City& city = cityAt(*player, 10, 5);
    BuildingGroup& group = *city.getBuildingGroups().front();
    auto& acquire = own<AcquireTile>(
        group, "<acquireTile><modifiers><modifier><effects><productionCost base=\"100\"/></effects></modifier></modifiers></acquireTile>");
    EXPECT_EQ(acquire.getRequiredProduction(), 64.0);
    resource::get<resource::CityRadius>(resource::block<resource::Resources>(city.getResources())) = 2.0;
    // At distance 2 with no neighbour in the city: not yet.
    EXPECT_FALSE(acquire.isValid(&tile(12, 5)));

    // Low ground never; a tile with no neighbour in the city not until one joins.
    std::vector<Tile*> candidates;
    for (Tile* near : acquire.getTargetTiles()) {
        if (acquire.isValid(near)) {
            candidates.push_back(near);
        }
    }
    ASSERT_FALSE(candidates.empty());
    Tile& next = *candidates.front();
    EXPECT_EQ(next.getCity(), nullptr);
    next.setLevel(1);
    EXPECT_FALSE(acquire.isValid(&next));
    next.setLevel(2);

    EXPECT_DOUBLE_EQ(acquire.getScore(&next), std::clamp(next.getResourceYield(*player), 0.0, 1.0));
    city.getStrategy().setWeight(ai::CityStrategy::tileAcquisitionNumber, 0.0);
    EXPECT_EQ(acquire.getScore(&next), 0.0);

    group.setOrder(Order(acquire, &next));
    group.setProgress(64.0);
    const std::size_t before = getWorld().getNotificationManager().getAllocatedSize();
    acquire.end();
    EXPECT_EQ(next.getCity(), &city);
    EXPECT_EQ(getWorld().getNotificationManager().getAllocatedSize(), before + 1);

    // A target taken meanwhile cancels the order in the next production step.
    Tile* other = nullptr;
    for (Tile* near : acquire.getTargetTiles()) {
        if (acquire.isValid(near)) {
            other = near;
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    group.enqueueOrder(Order(acquire, other));
    group.setOrder(group.getOrders().front());
    city.acquireTile(*other);
    acquire.advanceProduction();
    EXPECT_TRUE(group.getOrders().empty());
}

// -- Healing and shopping --

TEST_F(SettlingActionsTest, HealingScoresFollowMissingHealthAndTurnsOfWalking)
{
    Unit& trooper = add("Alpha/Trooper", 20, 5, *player);
    Heal& heal = dynamic_cast<Heal&>(*trooper.getActions().getHeal());
    EXPECT_FALSE(heal.isUsable());
    EXPECT_FALSE(heal.isValid(nullptr));

    player->getStrategy().resizeTileData(getWorld().getTileManager().getAllocatedSize());
    for (Tile* near : tile(20, 5).getTilesInRangeWithSelf(8, -1)) {
        player->getStrategy().getTileData(*near).stagingValue = 1.0;
    }
    const double maximum = trooper.getHitpointsMax();
    const double movement = std::round(trooper.getMovementMax());
    ASSERT_GT(movement, 0.0);
    trooper.setHitpoints(maximum * 0.5);
    trooper.setActionPoints(0.0);
    EXPECT_TRUE(heal.isUsable()) << "no budget is needed to rest";
    EXPECT_DOUBLE_EQ(heal.getScore(&tile(20, 5)), 0.5);
    const int oneTurn = static_cast<int>(movement);
    EXPECT_DOUBLE_EQ(heal.getScore(&tile(20 + oneTurn, 5)), 0.375);
    EXPECT_DOUBLE_EQ(heal.getScore(&tile(20 + oneTurn + 1, 5)), 0.28125);
    player->getStrategy().setThreatened(true);
    EXPECT_EQ(heal.getScore(&tile(20, 5)), 0.0);
    player->getStrategy().setThreatened(false);
    trooper.setHitpoints(maximum * 0.95);
    EXPECT_EQ(heal.getScore(&tile(20, 5)), 0.0);

    // A damaged immobile unit rests only where it stands.
    trooper.setHitpoints(maximum * 0.5);
    EXPECT_TRUE(heal.isValid(&tile(21, 5)));
    trooper.getActions().setMove(nullptr);
    EXPECT_FALSE(heal.isValid(&tile(21, 5)));
    EXPECT_TRUE(heal.isValid(&tile(20, 5)));
}

TEST_F(SettlingActionsTest, AShopIsTheFirstFeatureThatSellsItems)
{
    Unit& trooper = add("Alpha/Trooper", 20, 5, *player);
    auto& shop = own<Shop>(trooper, "<shop/>");
    EXPECT_EQ(shop.getShop(), nullptr);
    EXPECT_FALSE(shop.isUsable());
    map.addFeature(20, 5, "HolySite");
    Feature& first = map.addFeature(20, 5, "Bazaar");
    map.addFeature(20, 5, "Bazaar");
    EXPECT_EQ(shop.getShop(), &first);
    EXPECT_TRUE(shop.isUsable());
    EXPECT_FALSE(shop.isAvailable());
}

// -- Map tools --

TEST_F(SettlingActionsTest, TheMapToolsChangeTheMapAtOnceWithinTheirLimits)
{
    Actions& tools = player->getActions();
    Action& raise = *tools.find("RaiseGround");
    Action& lower = *tools.find("LowerGround");
    Action& remove = *tools.find("RemoveFeature");
    const std::int32_t charges = raise.getCharges();

    Tile& ground = tile(20, 5);
    ground.setLevel(3);
    player->executeOrder(Order(raise, &ground));
    EXPECT_EQ(ground.getLevel(), 4u);
    EXPECT_FALSE(raise.isValid(&ground));
    player->executeOrder(Order(raise, &ground));
    EXPECT_EQ(ground.getLevel(), 4u) << "a request that is not valid is dropped";
    ground.setLevel(1);
    player->executeOrder(Order(lower, &ground));
    EXPECT_EQ(ground.getLevel(), 0u);
    EXPECT_FALSE(lower.isValid(&ground));
    EXPECT_EQ(raise.getCharges(), charges);
    EXPECT_EQ(raise.getCooldownRemaining(), 0.0);

    // Features go newest first; a type already on the tile is not added twice.
    Action& addForest = *tools.find("AddFeature/Forest");
    Tile& woods = tile(22, 5);
    map.addFeature(22, 5, "WireWeed");
    player->executeOrder(Order(addForest, &woods));
    EXPECT_FALSE(addForest.isValid(&woods));
    ASSERT_EQ(woods.getFeatures().size(), 2u);
    EXPECT_EQ(woods.getFeatures().back()->getPlayer(), player);
    player->executeOrder(Order(remove, &woods));
    ASSERT_EQ(woods.getFeatures().size(), 1u);
    EXPECT_EQ(woods.getFeatures().front()->getType().getName(), "WireWeed");
    player->executeOrder(Order(remove, &woods));
    EXPECT_FALSE(remove.isValid(&woods));

    // A placed unit is the player's, idle and of no city; never on an occupied tile.
    Action& addTrooper = *tools.find("AddUnit/Alpha/Trooper");
    player->executeOrder(Order(addTrooper, &tile(24, 5)));
    Unit* placed = tile(24, 5).getUnit();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(&placed->getPlayer(), player);
    EXPECT_EQ(placed->getCurrentOrder().getAction().getData().baseName, "Idle");
    EXPECT_FALSE(addTrooper.isValid(&tile(24, 5)));

    // A building needs a city tile with the slots it takes; it is whole at once and the city's.
    Action& addFarm = *tools.find("AddBuilding/Alpha/Farm");
    EXPECT_FALSE(addFarm.isValid(&plain(30, 5)));
    City& city = cityAt(*enemy, 10, 5);
    Tile& yard = tile(11, 5);
    city.acquireTile(yard);
    EXPECT_FALSE(addFarm.isValid(&yard)) << "no slots";
    const auto column = static_cast<int>(yard.getID() % 40);
    const auto row = static_cast<int>(yard.getID() / 40);
    map.addFeature(column, row, "Plain");
    ASSERT_TRUE(addFarm.isValid(&yard));
    const std::size_t buildings = city.getBuildings().size();
    player->executeOrder(Order(addFarm, &yard));
    ASSERT_EQ(city.getBuildings().size(), buildings + 1);
    EXPECT_EQ(&city.getBuildings().back()->getPlayer(), enemy);
    EXPECT_TRUE(player->isResourcesChanged());
}

TEST_F(SettlingActionsTest, AnAcquisitionCompletesInTheTurnItsCappedProductionIsReached)
{
    City& city = cityAt(*player, 10, 5);
    BuildingGroup& group = *city.getBuildingGroups().front();
    auto& acquire = own<AcquireTile>(
        group, "<acquireTile><modifiers><modifier><effects><productionCost base=\"100\"/></effects></modifier></modifiers></acquireTile>");
    resource::get<resource::CityRadius>(resource::block<resource::Resources>(city.getResources())) = 2.0;
    resource::get<resource::ProductionPerTurn>(resource::block<resource::Resources>(group.getResources())) = 20.0;
    Tile& next = tile(11, 5);
    ASSERT_TRUE(acquire.isValid(&next));
    group.setOrder(Order(acquire, &next));
    for (int turn = 1; turn <= 3; ++turn) {
        group.Actor::processTurn();
        EXPECT_EQ(next.getCity(), nullptr) << turn;
    }
    group.Actor::processTurn();
    EXPECT_EQ(next.getCity(), &city);
}

TEST_F(SettlingActionsTest, AUnitClearsAtOnceButNeverUnderAnEnemy)
{
    Unit& settler = add("Alpha/Settler", 20, 5, *player);
    Action& clear = *settler.getActions().find("ClearGround");
    map.addFeature(21, 5, "WireWeed");
    map.addFeature(22, 5, "WireWeed");
    EXPECT_FALSE(clear.isValid(nullptr));
    EXPECT_FALSE(clear.isValid(&tile(19, 5))) << "nothing to clear";
    EXPECT_FALSE(clear.isValid(&tile(22, 5))) << "out of reach";
    add("Alpha/Trooper", 21, 5, *enemy);
    EXPECT_FALSE(clear.isValid(&tile(21, 5)));
    tile(21, 5).getUnit()->setPlayer(player);
    EXPECT_TRUE(clear.isValid(&tile(21, 5)));

    const std::size_t notices = getWorld().getNotificationManager().getAllocatedSize();
    settler.setOrder(Order(clear, &tile(21, 5)));
    EXPECT_TRUE(tile(21, 5).getFeatures().empty());
    EXPECT_EQ(getWorld().getNotificationManager().getAllocatedSize(), notices);
}

TEST_F(SettlingActionsTest, AHumansHighlightsAreTheBestSitesScoredOneByOne)
{
    for (int row = 1; row < 9; ++row) {
        for (int column = 4; column < 16; ++column) {
            plain(column, row);
            if ((column + row) % 3 == 0) {
                map.addFeature(column, row, "Deposit");
            }
        }
    }
    player->setStartTile(&tile(4, 4));
    // A player that wants every resource: yields count in full.
    for (const std::size_t weight : {9, 10, 16, 17, 18, 22, 23}) {
        player->getStrategy().setWeight(weight, 1.0);
    }
    auto& deploy = own<DeployCity>(*player, "<deployCity/>");
    std::vector<std::pair<double, Tile*>> scored;
    getWorld().getTileManager().forEach([&](Tile& site) {
        if (const double score = deploy.getScore(&site); score > 0.0) {
            scored.emplace_back(score, &site);
        }
    });
    ASSERT_GE(scored.size(), 2u);
    EXPECT_EQ(deploy.getSuggestedTargets(), DeployCity::pickBest(scored));
}

namespace {

// "id:score" of every scored site, the score in hexadecimal so that a change in its last bit shows.
std::string describeScoredSites(const std::vector<std::pair<double, Tile*>>& scored)
{
    std::string text;
    for (const auto& [score, site] : scored) {
        char value[64];
        std::snprintf(value, sizeof(value), "%a", score);
        text += std::to_string(site->getID()) + ":" + value + "\n";
    }
    return text;
}

} // namespace

TEST(DeployCityHighlights, GeneratedMapsKeepTheirScoredSitesAndTargets)
{
    // A medium map of four players; an Ossurn and an Oravi player join to score it as well (the
    // tomb and gate rules), without start tiles. Each pass pins every scored site with its score
    // and the two targets: the whole map explored on the generated world; then live with a
    // third of the tiles unexplored (their yields are guessed); then with two cities founded.
    const brennix::test::GeneratedWorld map(1004, 4, 1);
    World& world = map.get();
    std::vector<Player*> scorers;
    world.getPlayerManager().forEach([&](Player& player) {
        if (!player.isNeutral() && scorers.size() < 2) {
            scorers.push_back(&player);
        }
    });
    ASSERT_EQ(scorers.size(), 2u);
    for (const char* faction : {"Ossurns", "Oravi"}) {
        scorers.push_back(world.getPlayerManager().add(
            std::make_unique<Player>(world, &world.getFactionManager().get(faction))));
    }
    std::vector<DeployCity*> deploys;
    for (Player* scorer : scorers) {
        scorer->setHuman(true);
        scorer->setComputer(false);
        auto made = std::make_unique<GenericAction<DeployCity>>(world);
        made->setActor(scorer);
        deploys.push_back(static_cast<DeployCity*>(world.getActionManager().add(std::move(made))));
    }
    const auto explore = [&](bool all) {
        world.getTileManager().forEach([&](Tile& tile) {
            for (Player* scorer : scorers) {
                scorer->setExplored(tile, all || tile.getID() % 3 != 0);
            }
        });
    };
    // Per scorer (Alpha, Beta, Ossurns, Oravi): the number of scored sites, the fingerprint of
    // their list and the targets. No tomb lies on this map, so the Ossurns score nothing.
    struct Pass {
        const char* name;
        std::size_t sites[4];
        std::uint64_t fingerprints[4];
        std::vector<std::uint32_t> targets[4];
    };
    constexpr std::uint64_t none = 14695981039346656037u; // the fingerprint of an empty list
    const Pass passes[] = {
        {"explored",
         {347, 347, 0, 4},
         {11700202702853250187u, 7117472509930996891u, none, 17826697152513488091u},
         {{2262, 2199}, {198, 200}, {}, {2142, 2506}}},
        {"partly explored, live",
         {139, 139, 0, 1},
         {4052364683342821033u, 3901980746407388915u, none, 13762143924368302449u},
         {{2261, 2383}, {200, 197}, {}, {2506}}},
        {"two cities",
         {323, 323, 0, 4},
         {7329476354370380816u, 14347403956461251857u, none, 17826697152513488091u},
         {{2203, 2142}, {591, 655}, {}, {2142, 2506}}},
    };
    for (const Pass& pass : passes) {
        const std::string name = pass.name;
        if (name == "explored") {
            explore(true);
        } else if (name == "partly explored, live") {
            explore(false);
            world.setLive(true);
        } else {
            explore(true);
            for (std::size_t index = 0; index < 2; ++index) {
                const std::vector<Tile*> best = deploys[index]->getSuggestedTargets();
                ASSERT_FALSE(best.empty());
                DeployCity::foundCity(*scorers[index], *best.front());
            }
        }
        for (std::size_t index = 0; index < scorers.size(); ++index) {
            const std::vector<std::pair<double, Tile*>> scored = deploys[index]->getScoredSites();
            const std::vector<Tile*> targets = deploys[index]->getSuggestedTargets();
            EXPECT_EQ(scored.size(), pass.sites[index]) << pass.name << " " << index;
            EXPECT_EQ(brennix::test::fingerprint(describeScoredSites(scored)), pass.fingerprints[index])
                << pass.name << " " << index;
            std::vector<std::uint32_t> ids;
            for (const Tile* target : targets) {
                ids.push_back(target->getID());
            }
            EXPECT_EQ(ids, pass.targets[index]) << pass.name << " " << index;
            for (const auto& [score, site] : scored) {
                EXPECT_EQ(score, deploys[index]->getScore(site)) << site->getID();
            }
        }
    }
}

TEST_F(SettlingActionsTest, TheMapsSurveyScoresEverySiteAsScoringItAloneDoes)
{
    // Plain ground with deposits, groves that feed their neighbours, low tiles, cliffs and a
    // strip of wire weed; then cities with the tiles they own; then a third of the map unexplored.
    for (int row = 1; row < 9; ++row) {
        for (int column = 2; column < 38; ++column) {
            plain(column, row);
            if ((column + row) % 4 == 0) {
                map.addFeature(column, row, "Deposit");
            }
            if ((column * 7 + row) % 11 == 0) {
                map.addFeature(column, row, "Grove");
            }
            if (column == 20 && row % 2 == 1) {
                map.addFeature(column, row, "WireWeed");
            }
            if ((column + 2 * row) % 13 == 0) {
                map.setLevel(column, row, 1);
            } else if ((column * 3 + row) % 17 == 0) {
                map.setLevel(column, row, 4);
            }
        }
    }
    player->setStartTile(&tile(4, 4));
    for (const std::size_t weight : {9, 10, 16, 17, 18, 22, 23}) {
        player->getStrategy().setWeight(weight, 1.0);
    }
    auto& deploy = own<DeployCity>(*player, "<deployCity/>");
    // Read by the computer players' workers together, in parts: kept from step to step, as a
    // pass's are.
    CitySiteSurvey::MapFacts inParts;
    for (const std::string step : {"open ground", "cities", "a third unexplored"}) {
        if (step == "cities") {
            cityAt(*player, 12, 4);
            cityAt(*enemy, 29, 5);
        } else if (step == "a third unexplored") {
            getWorld().getTileManager().forEach([&](Tile& site) { player->setExplored(site, site.getID() % 3 != 0); });
        }
        std::vector<std::pair<double, Tile*>> alone;
        getWorld().getTileManager().forEach([&](Tile& site) {
            if (const double score = deploy.getScore(&site); score > 0.0 && player->hasExplored(site)) {
                alone.emplace_back(score, &site);
            }
        });
        EXPECT_GE(alone.size(), 10u) << step;
        EXPECT_EQ(describeScoredSites(deploy.getScoredSites()), describeScoredSites(alone)) << step;
        // The computer players' passes learn what does not depend on the player once, for every
        // player's survey: every tile scores as it does alone, site or not.
        CitySiteSurvey::MapFacts facts;
        facts.read(getWorld().getTileManager());
        CitySiteSurvey withFacts(*player, nullptr, &facts);
        getWorld().getTileManager().forEach([&](Tile& site) {
            EXPECT_EQ(withFacts.score(site), site.getCitySiteScore(*player)) << step << ", tile " << site.getID();
        });
        // The same facts when two threads read the parts, the last first, and the cities are
        // marked after.
        const TileManager& tiles = getWorld().getTileManager();
        constexpr std::size_t partSlots = 7;
        const std::size_t parts = (tiles.getAllocatedSize() + partSlots - 1) / partSlots;
        inParts.prepare(tiles, parts);
        const auto readEvery = [&](std::size_t odd) {
            for (std::size_t part = parts; part-- > 0;) {
                if (part % 2 == odd) {
                    inParts.readSlots(tiles, part * partSlots, (part + 1) * partSlots, part);
                }
            }
        };
        std::thread other(readEvery, 1);
        readEvery(0);
        other.join();
        inParts.markCities(tiles);
        EXPECT_EQ(inParts.facts, facts.facts) << step;
        EXPECT_EQ(inParts.levels, facts.levels) << step;
        EXPECT_EQ(inParts.explorable, facts.explorable) << step;
        CitySiteSurvey withParts(*player, nullptr, &inParts);
        getWorld().getTileManager().forEach([&](Tile& site) {
            EXPECT_EQ(withParts.score(site), site.getCitySiteScore(*player)) << step << ", tile " << site.getID();
        });
    }
}
