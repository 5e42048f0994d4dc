#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/Teleport.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace brennix::world;
using namespace brennix::world::action;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// A trooper of the Compact at (3, 3), an odd row, on a map of 10 x 8 tiles; an enemy player; a
// tunnel faction whose portals the tunnel kinds need.
class TeleportTest : public testing::Test {
protected:
    TeleportTest() : world(makeWorld(data)), map(getWorld(), 10, 8)
    {
        player = &map.addPlayer("Alpha");
        enemy = &map.addPlayer("Beta");
        map.finish();
        getWorld().getWorldParameters().setTurn(2);
        trooper = &add("Alpha/Trooper", 3, 3, *player);
    }

    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
    {
        directory.write("Factions/Quartermasters.xml", R"(<faction influence="1" requisitions="1"/>)");
        directory.write("Cities/Quartermasters.xml", R"(<city/>)");
        directory.write("Features/QuartermastersCity.xml", R"(<feature category="Building"/>)");
        directory.write("Traits/LocatorBeacon.xml", R"(<trait/>)");
        return TestMap::makeWorld(directory);
    }

    World& getWorld() const { return world->get(); }
    Tile& tile(int column, int row) const { return map.tile(column, row); }

    Unit& add(const std::string& type, int column, int row, Player& owner) const
    {
        Unit& unit = map.addUnit(column, row, owner, type);
        unit.setTypeAndPlayer(getWorld().getUnitTypeManager().get(type), owner);
        unit.setActionPoints(1.0);
        unit.setMovement(unit.getMovementMax());
        return unit;
    }

    template <typename T>
    T& give(Unit& unit, const std::string& xml) const
    {
        const auto tree = brennix::test::parseXML(xml);
        prototypes.push_back(getWorld().getActionFactory().create(*tree.begin()));
        return dynamic_cast<T&>(brennix::test::adoptAction(unit, *prototypes.back()));
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
    Unit* trooper = nullptr;
    mutable std::vector<std::unique_ptr<Action>> prototypes;
};

} // namespace

TEST_F(TeleportTest, AlliesKeepTheirHexOffsetAcrossOddAndEvenRows)
{
    auto& teleport = give<Teleport>(*trooper, "<teleport radius=\"1\"/>");
    // On an odd row (4, 2) is the north-east neighbour and (3, 4) the south-west one; on the
    // even target row (6, 4) they are (6, 3) and (5, 5).
    ASSERT_EQ(tile(4, 2).getDistance(tile(3, 3)), 1u);
    ASSERT_EQ(tile(3, 4).getDistance(tile(3, 3)), 1u);
    ASSERT_EQ(tile(6, 3).getDistance(tile(6, 4)), 1u);
    ASSERT_EQ(tile(5, 5).getDistance(tile(6, 4)), 1u);
    Unit& northEast = add("Alpha/Trooper", 4, 2, *player);
    Unit& southWest = add("Alpha/Trooper", 3, 4, *player);
    Unit& west = add("Alpha/Trooper", 2, 3, *player);
    Unit& foe = add("Alpha/Trooper", 3, 2, *enemy);

    ASSERT_TRUE(teleport.isValid(&tile(6, 4)));
    ASSERT_TRUE(teleport.canBegin(&tile(6, 4)));
    trooper->setOrder(Order(teleport, &tile(6, 4)));
    EXPECT_EQ(&trooper->getTile(), &tile(6, 4));
    EXPECT_EQ(tile(6, 4).getUnit(), trooper);
    EXPECT_EQ(&northEast.getTile(), &tile(6, 3));
    EXPECT_EQ(&southWest.getTile(), &tile(5, 5));
    EXPECT_EQ(&west.getTile(), &tile(5, 4));
    EXPECT_EQ(&foe.getTile(), &tile(3, 2));
    EXPECT_EQ(tile(3, 3).getUnit(), nullptr);
    EXPECT_EQ(northEast.getCurrentOrder().action, northEast.getActions().find("Endure"));
    EXPECT_DOUBLE_EQ(trooper->getActionPoints(), 0.0);

    teleport.end();
    EXPECT_TRUE(trooper->getCurrentOrder().action->isIdle());
}

TEST_F(TeleportTest, NothingMovesWhenAnAllyCannotEndure)
{
    auto& teleport = give<Teleport>(*trooper, "<teleport radius=\"1\"/>");
    // A unit that can move but lacks its other actions has no Endure to be given.
    Unit& bare = map.addUnit(4, 3, *player, "Alpha/Trooper");
    give<Action>(bare, "<move/>");
    const std::string message =
        ferun::test::messageOf([&] { trooper->setOrder(Order(teleport, &tile(7, 5))); });
    EXPECT_NE(message.find("Invalid action: \"Endure\""), std::string::npos) << message;
    EXPECT_EQ(&trooper->getTile(), &tile(3, 3));
    EXPECT_EQ(&bare.getTile(), &tile(4, 3));
    EXPECT_EQ(tile(7, 5).getUnit(), nullptr);
}

TEST_F(TeleportTest, TargetsAreSeenFreeTilesOutsideHostileCities)
{
    auto& teleport = give<Teleport>(*trooper, "<teleport/>");
    EXPECT_FALSE(teleport.isValid(&tile(3, 3)));
    EXPECT_TRUE(teleport.isValid(&tile(7, 2)));
    player->setVisible(tile(7, 2), false);
    EXPECT_FALSE(teleport.isValid(&tile(7, 2)));
    City& hostile = *getWorld().getCityManager().add(std::make_unique<City>(*enemy, tile(7, 6)));
    hostile.acquireTile(tile(7, 6));
    hostile.acquireTile(tile(6, 6));
    EXPECT_FALSE(teleport.isValid(&tile(6, 6)));
    const std::string message = ferun::test::messageOf([&] { static_cast<void>(teleport.isValid(nullptr)); });
    EXPECT_NE(message.find("Assertion \"targetTile\" failed."), std::string::npos) << message;

    // Radius 0 moves the unit alone.
    Unit& neighbour = add("Alpha/Trooper", 4, 3, *player);
    trooper->setOrder(Order(teleport, &tile(7, 2)));
    EXPECT_EQ(&trooper->getTile(), &tile(7, 2));
    EXPECT_EQ(&neighbour.getTile(), &tile(4, 3));
}

TEST_F(TeleportTest, TunnelsNeedAnAlliedPortalAtBothEnds)
{
    auto& tunnel = give<SubterraneanAssault>(*trooper, "<subterraneanAssault/>");
    EXPECT_FALSE(tunnel.isUsable());
    EXPECT_FALSE(tunnel.isValid(&tile(7, 5)));
    map.addUnit(3, 2, *player, "Morvrins/Tunnel");
    Unit& far = map.addUnit(7, 4, *enemy, "Morvrins/Tunnel");
    EXPECT_NE(tunnel.getPortalTile(tile(3, 3)), nullptr);
    // An enemy's portal does not count.
    EXPECT_FALSE(tunnel.isValid(&tile(7, 5)));
    far.setPlayer(player);
    far.setOwner(player);
    // Unseen ends are fine for a tunnel.
    player->setVisible(tile(7, 5), false);
    EXPECT_TRUE(tunnel.isValid(&tile(7, 5)));
    trooper->setOrder(Order(tunnel, &tile(7, 5)));
    EXPECT_EQ(&trooper->getTile(), &tile(7, 5));
    EXPECT_EQ(trooper->getPath(), (std::vector<Tile*>{&tile(3, 3), &tile(3, 2), &tile(7, 4), &tile(7, 5)}));

    // The Morvrins' burrowers carry the tunnel from their type.
    Unit& burrower = add("Morvrins/Burrower", 1, 1, *player);
    EXPECT_NE(dynamic_cast<SubterraneanAssault*>(burrower.getActions().find("SubterraneanAssault")), nullptr);
}

TEST_F(TeleportTest, OrbitalDeploymentLeavesFromARequisitioningCityAndIsFreeBesideABeacon)
{
    Player& quartermasters = map.addPlayer("Quartermasters");
    Unit& lander = add("Alpha/Trooper", 2, 5, quartermasters);
    quartermasters.setVisible(tile(7, 2), true);
    auto& deployment = give<OrbitalDeployment>(lander, "<orbitalDeployment/>");
    auto& fromAlpha = give<OrbitalDeployment>(*trooper, "<orbitalDeployment/>");
    EXPECT_FALSE(deployment.isUsable()) << "outside any city";

    City& depot = *getWorld().getCityManager().add(std::make_unique<City>(quartermasters, tile(2, 5)));
    depot.acquireTile(tile(2, 5));
    City& alphaCity = *getWorld().getCityManager().add(std::make_unique<City>(*player, tile(3, 3)));
    alphaCity.acquireTile(tile(3, 3));
    EXPECT_TRUE(deployment.isUsable());
    EXPECT_FALSE(fromAlpha.isUsable()) << "a city of a faction without requisitions";

    const ModifierParameters parameters(deployment);
    EXPECT_DOUBLE_EQ(deployment.getConsumedActionPoints(parameters), 1.0);
    Unit& beacon = add("Alpha/Trooper", 3, 5, quartermasters);
    map.addTrait(beacon, "LocatorBeacon");
    EXPECT_EQ(deployment.getConsumedActionPoints(parameters), 0.0);

    // Computer players are offered the seen targets, each worth nothing, so never taken.
    ai::OrderAgent agent(getWorld().getAI());
    deployment.addOrders(agent);
    ASSERT_FALSE(agent.getCandidates().empty());
    for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
        EXPECT_TRUE(quartermasters.isVisible(*candidate.target));
        EXPECT_EQ(deployment.getScore(candidate.target), 0.0);
    }
}

TEST_F(TeleportTest, TheGateFactionsWayfarerStepsBetweenSanctumsAndLandsFromItsCities)
{
    Player& oravi = map.addPlayer("Oravi");
    Unit& wayfarer = add("Oravi/Wayfarer", 2, 5, oravi);
    auto* teleport = dynamic_cast<Teleport*>(wayfarer.getActions().find("Teleport"));
    auto* travel = dynamic_cast<LumveyTravel*>(wayfarer.getActions().find("LumveyTravel"));
    auto* deployment = dynamic_cast<OrbitalDeployment*>(wayfarer.getActions().find("OrbitalDeployment"));
    ASSERT_NE(teleport, nullptr);
    ASSERT_NE(travel, nullptr);
    ASSERT_NE(deployment, nullptr);
    EXPECT_TRUE(teleport->isValid(&tile(7, 2)));

    // A sanctum counts as a gate for a faction that has gates; the Compact's hall does not.
    EXPECT_FALSE(travel->isUsable());
    add("Oravi/Headquarters", 2, 4, oravi);
    Unit& far = add("Alpha/Headquarters", 7, 4, oravi);
    EXPECT_TRUE(travel->isUsable());
    EXPECT_FALSE(travel->isValid(&tile(7, 5)));
    far.setTypeAndPlayer(getWorld().getUnitTypeManager().get("Oravi/Headquarters"), oravi);
    EXPECT_TRUE(travel->isValid(&tile(7, 5)));
    wayfarer.setOrder(Order(*travel, &tile(7, 5)));
    EXPECT_EQ(&wayfarer.getTile(), &tile(7, 5));

    // The gate faction keeps requisitions, so its cities launch landings.
    Unit& lander = add("Oravi/Wayfarer", 1, 6, oravi);
    auto* landing = dynamic_cast<OrbitalDeployment*>(lander.getActions().find("OrbitalDeployment"));
    ASSERT_NE(landing, nullptr);
    EXPECT_FALSE(landing->isUsable());
    City& gateCity = *getWorld().getCityManager().add(std::make_unique<City>(oravi, tile(1, 6)));
    gateCity.acquireTile(tile(1, 6));
    EXPECT_TRUE(landing->isUsable());
}
