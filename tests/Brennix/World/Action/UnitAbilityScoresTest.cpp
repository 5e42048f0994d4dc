#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/DeployDrone.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/OrbitalStrike.h"
#include "Brennix/World/Action/Unit/SummonUnitAbility.h"
#include "Brennix/World/Action/Unit/VorlenGaze.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace brennix::world;
using namespace brennix::world::action;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// A summoning ability bound to the beacon type the tests write, whose strategy modifiers are
// worth 0.6 to a strategy that weighs support at 1.
class SummonBeacon : public SummonUnitAbility {
public:
    explicit SummonBeacon(World& world) : SummonUnitAbility(world, "Beacon") {}
};

// A map of 10 x 8 tiles with a computer player of the Alpha faction and a Beta enemy; the
// computer player's strategy has a record for every tile, all quiet.
class UnitAbilityScoresTest : public testing::Test {
protected:
    UnitAbilityScoresTest() : world(makeWorld(data)), map(getWorld(), 10, 8)
    {
        player = &map.addPlayer("Alpha", true);
        enemy = &map.addPlayer("Beta");
        map.finish();
        getWorld().getWorldParameters().setTurn(2);
        strategy().resizeTileData(getWorld().getTileManager().getAllocatedSize());
        // The cases set the weights they mean; every other weight wants nothing.
        for (std::size_t number = 1; number <= ai::PlayerStrategy::weightCount; ++number) {
            strategy().setWeight(number, 0.0);
        }
    }

    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
    {
        directory.write("Weapons/Varnlock.xml", R"(<weapon>
	<modifiers><modifier><effects><attacks base="1"/><damage base="4"/></effects></modifier></modifiers>
	<target rangeMax="1"/>
</weapon>)");
        directory.write("Units/Beacon.xml", R"(<unit faction="Testers">
	<strategyModifiers><modifier><effects><increaseSupportScore add="0.6"/></effects></modifier></strategyModifiers>
</unit>)");
        return TestMap::makeWorld(directory);
    }

    World& getWorld() const { return world->get(); }
    Tile& tile(int column, int row) const { return map.tile(column, row); }
    ai::PlayerStrategy& strategy() const { return player->getStrategy(); }
    ai::TileData& record(const Tile& tile) const { return strategy().getTileData(tile); }
    void threaten(const Tile& tile, double strength = 1.0) const { record(tile).enemyStrengthNearby = strength; }
    const std::vector<Tile*>& around(const Tile& tile) const { return tile.getNeighborsInRangeCached(1); }

    // An Alpha trooper with its type's weapons and a full turn's budgets.
    Unit& add(const Tile& on, Player& owner, std::initializer_list<std::string> traits = {}) const
    {
        const int width = static_cast<int>(map.getWidth());
        const int id = static_cast<int>(on.getID());
        Unit& unit = map.addUnit(id % width, id / width, owner, "Alpha/Trooper");
        unit.setTypeAndPlayer(getWorld().getUnitTypeManager().get("Alpha/Trooper"), owner);
        for (const std::string& trait : traits) {
            map.addTrait(unit, trait);
        }
        unit.setActionPoints(1.0);
        unit.setMovement(unit.getMovementMax());
        return unit;
    }

    // The unit keeps the share of its maximum hitpoints.
    static Unit& hurt(Unit& unit, double share)
    {
        unit.setHitpoints(unit.getHitpointsMax() * share);
        return unit;
    }

    // A copy of the ability the element defines, owned by the unit.
    template <typename T = GenericUnitAbility>
    T& ability(Unit& unit, const std::string& xml)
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
    std::vector<std::unique_ptr<Action>> prototypes;
};

} // namespace

TEST_F(UnitAbilityScoresTest, TheMeasuresReadThreatNeighboursAndHealth)
{
    Unit& unit = add(tile(8, 6), *player);
    const auto& shockwave = ability(unit, "<shockwave/>");
    Tile& centre = tile(4, 3);
    const std::vector<Tile*>& near = around(centre);
    ASSERT_EQ(near.size(), 6u);

    EXPECT_EQ(shockwave.getEnemyThreatScore(centre), 0.0);
    threaten(centre, 0.25);
    EXPECT_EQ(shockwave.getEnemyThreatScore(centre), 1.0) << "any threat counts fully";

    // Two enemies and an enemy artefact next to the tile; then one of them stands where the
    // strategy rules attacks out, and then the strategy's weight there was never computed.
    add(*near[0], *enemy);
    add(*near[1], *enemy);
    add(*near[2], *enemy, {"Artefact"});
    EXPECT_DOUBLE_EQ(shockwave.getEnemyNeighborsScore(centre), 2.0 / 6.0);
    record(*near[1]).targetable = 0.0;
    EXPECT_DOUBLE_EQ(shockwave.getEnemyNeighborsScore(centre), 1.0 / 6.0);
    record(*near[1]).targetable = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ(shockwave.getEnemyNeighborsScore(centre), 2.0 / 6.0);

    // Allies: one at full hitpoints, one damaged; enemies never count.
    add(*near[3], *player);
    Unit& damaged = add(*near[4], *player);
    damaged.setHitpoints(damaged.getHitpointsMax() / 2.0);
    EXPECT_DOUBLE_EQ(shockwave.getAlliedNeighborsScore(centre, false), 2.0 / 6.0);
    EXPECT_DOUBLE_EQ(shockwave.getAlliedNeighborsScore(centre, true), 1.0 / 6.0);

    // Healing: the share of hitpoints left against the threshold.
    Unit& patient = add(centre, *player);
    const double maximum = patient.getHitpointsMax();
    struct Case {
        double share;
        double threshold;
        double expected;
    };
    for (const Case& row : {Case{1.0, 1.0, 0.0}, Case{0.5, 1.0, 0.5}, Case{0.5, 0.5, 0.0}, Case{0.25, 0.5, 0.5},
                            Case{0.7, 0.7, 0.0}, Case{0.35, 0.7, 0.5}}) {
        patient.setHitpoints(maximum * row.share);
        EXPECT_NEAR(shockwave.getHealingScore(centre, row.threshold), row.expected, 1e-12)
            << row.share << " against " << row.threshold;
    }
    EXPECT_EQ(shockwave.getHealingScore(tile(2, 2), 1.0), 0.0) << "nobody to heal";
    const std::string message = ferun::test::messageOf([&] { static_cast<void>(shockwave.getHealingScore(centre, 0.0)); });
    EXPECT_TRUE(ferun::test::endsWith(message, "Assertion \"hitpointsNormalizedThreshold > 0\" failed.")) << message;
}

TEST_F(UnitAbilityScoresTest, EachSharedRuleScoresTheThreatenedAndTheQuietTile)
{
    Unit& unit = add(tile(8, 6), *player);
    // The threatened tile holds an ally at half its hitpoints with an enemy next to it; the
    // quiet one an ally at a quarter with nobody around.
    Tile& threatened = tile(3, 3);
    Tile& quiet = tile(6, 4);
    threaten(threatened);
    hurt(add(threatened, *player), 0.5);
    hurt(add(quiet, *player), 0.25);
    add(*around(threatened)[0], *enemy);

    struct Rule {
        const char* element;
        double onThreatened;
        double onQuiet;
    };
    const Rule rules[] = {
        {"<ammoRunt/>", 1.0, 0.0},
        {"<wrathOfMars/>", 1.0, 0.0},
        {"<agile/>", 0.0, 1.0},
        {"<repair/>", 0.5, 0.75},
        {"<mediPack/>", 0.0, 0.5},
        {"<healingTears/>", 1.0 - 0.5 / 0.7, 1.0 - 0.25 / 0.7},
        {"<shockwave/>", 1.0, 0.0},
        {"<endlessCrusade/>", 1.0, 1.0},
        {"<verseOfHolyPiety/>", 0.75, 0.75},
        {"<bringItDown/>", 1.0, 0.0},
        {"<deployGunDrone/>", 1.0, 0.0},
        {"<auraOfFear/>", 0.0, 0.0},
    };
    for (const Rule& rule : rules) {
        const auto& scored = ability(unit, rule.element);
        EXPECT_NEAR(scored.getScore(&threatened), rule.onThreatened, 1e-12) << rule.element;
        EXPECT_NEAR(scored.getScore(&quiet), rule.onQuiet, 1e-12) << rule.element;
        if (rule.onThreatened + rule.onQuiet > 0.0) {
            const std::string message = ferun::test::messageOf([&] { static_cast<void>(scored.getScore(nullptr)); });
            EXPECT_TRUE(ferun::test::endsWith(message, "Assertion \"targetTile\" failed.")) << rule.element << message;
        }
    }
}

TEST_F(UnitAbilityScoresTest, AnAbilityOffersItsOwnTileOrEveryValidTargetNearestFirst)
{
    Unit& unit = add(tile(4, 3), *player);
    ai::OrderAgent agent(getWorld().getAI());
    auto& own = ability(unit, "<ammoRunt><beginTargets><selfTarget/></beginTargets></ammoRunt>");
    own.addOrders(agent);
    ASSERT_EQ(agent.getCandidates().size(), 1u);
    EXPECT_EQ(agent.getCandidates()[0].target, &unit.getTile());
    EXPECT_EQ(agent.getCandidates()[0].action, &own);

    agent.reset();
    auto& aimed = ability(
        unit, R"(<mediPack selectableTarget="1"><beginTargets><target rangeMin="1" rangeMax="2"/></beginTargets></mediPack>)");
    // An enemy artefact cannot be a target: it stays out of the candidates.
    Tile& guarded = *around(unit.getTile())[2];
    add(guarded, *enemy, {"Artefact"});
    aimed.addOrders(agent);
    std::vector<const void*> expected;
    for (const Tile* target : aimed.getTargetTiles()) {
        if (target != &guarded && !target->isOnMapEdge()) {
            expected.push_back(target);
        }
    }
    std::vector<const void*> offered;
    for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
        offered.push_back(candidate.target);
    }
    EXPECT_EQ(offered.size(), 17u);
    EXPECT_EQ(offered, expected);
}

TEST_F(UnitAbilityScoresTest, IndividualScoresFollowTheirRules)
{
    Unit& unit = add(tile(4, 3), *player);
    Tile& target = tile(6, 4);

    // The balance of strength: even when nobody is counted, all for the side that is.
    auto& jink = ability(unit, "<jink/>");
    EXPECT_DOUBLE_EQ(jink.getScore(&target), 0.5);
    threaten(target, 2.0);
    EXPECT_DOUBLE_EQ(jink.getScore(&target), 1.0);
    threaten(target, 0.0);
    record(target).ownStrengthNearby = 3.0;
    EXPECT_DOUBLE_EQ(jink.getScore(&target), 0.0);

    // A unit with weapons keeps its light for where allies dominate.
    auto& lumenvector = ability(unit, "<lumenvector/>");
    EXPECT_DOUBLE_EQ(lumenvector.getScore(&target), 0.25 - 0.25 * unit.getValueScore());
    record(target).ownStrengthNearby = 1.0;
    threaten(target, 1.0);
    EXPECT_EQ(lumenvector.getScore(&target), 0.0);
    EXPECT_EQ(lumenvector.getScore(nullptr), 0.0);

    auto& hive = ability(unit, "<hiveCommander/>");
    EXPECT_DOUBLE_EQ(hive.getScore(&target), 1.0 / 6.0);
    EXPECT_EQ(hive.getScore(&tile(2, 2)), 0.0);

    // Three allies at half their hitpoints around the tile.
    Tile& calm = tile(2, 5);
    for (int i = 0; i < 3; ++i) {
        hurt(add(*around(calm)[i], *player), 0.5);
    }
    EXPECT_DOUBLE_EQ(ability(unit, "<calmOfTides/>").getScore(&calm), 1.0);
    EXPECT_EQ(ability(unit, "<calmOfTides/>").getScore(&tile(7, 1)), 0.0);

    // Morale against morale, per hitpoint of the target: below 0 for a steadier target.
    Unit& foe = add(target, *enemy);
    unit.setMorale(2.0, nullptr);
    foe.setMorale(foe.getMoraleMax(), nullptr);
    ASSERT_LT(unit.getMorale(), foe.getMorale());
    EXPECT_DOUBLE_EQ(ability(unit, "<mindWar/>").getScore(&target),
                     (unit.getMorale() - foe.getMorale()) / foe.getHitpoints());
    EXPECT_DOUBLE_EQ(ability(unit, "<mindWar/>").getScore(&tile(2, 2)), 0.0) << "no target unit";
    EXPECT_DOUBLE_EQ(ability(unit, "<exploitWeaknesses/>").getScore(&target), 0.25 + 0.75 * 0.3);

    // Two badly hurt enemies within four tiles of the target (out of the unit's reach of 3); the
    // hurt enemy on the target itself is not around it.
    hurt(foe, 0.25);
    hurt(add(tile(8, 5), *enemy), 0.25);
    hurt(add(tile(8, 6), *enemy), 0.25);
    EXPECT_DOUBLE_EQ(ability(unit, "<tirrak/>").getScore(&target), 1.0);

    // The unit sacrifices only above 4 hitpoints.
    auto& sacrifice = ability(unit, "<sacrifice/>");
    Tile& wounded = *around(calm)[0];
    unit.setHitpoints(4.0);
    EXPECT_EQ(sacrifice.getScore(&wounded), 0.0);
    unit.setHitpoints(4.5);
    EXPECT_DOUBLE_EQ(sacrifice.getScore(&wounded), 0.5);

    // A boost at full hitpoints with movement left, away from enemies.
    auto& boost = ability(unit, "<novaBoost/>");
    EXPECT_EQ(boost.getScore(&tile(2, 2)), 0.0) << "not at full hitpoints";
    unit.setHitpoints(unit.getHitpointsMax());
    EXPECT_DOUBLE_EQ(boost.getScore(&tile(2, 2)), 0.75);
    EXPECT_EQ(boost.getScore(&target), 0.0) << "threatened";

    // A hit on a unit at full hitpoints on a threatened tile, by a unit that stands still.
    foe.setHitpoints(foe.getHitpointsMax());
    auto& lathe = ability(unit, "<quarvenlathe/>");
    EXPECT_EQ(lathe.getScore(&target), 0.0) << "the unit still moves";
    unit.setMovement(0.0);
    EXPECT_DOUBLE_EQ(lathe.getScore(&target), 0.0625);
    threaten(target, 0.0);
    EXPECT_EQ(lathe.getScore(&target), 0.0);

    // A pulse for each visible enemy within 3, from a unit that has moved.
    EXPECT_DOUBLE_EQ(ability(unit, "<solarPulse/>").getScore(nullptr), 1.0 / 36.0 + 0.5);
    unit.setMovement(1.0);
    EXPECT_EQ(ability(unit, "<solarPulse/>").getScore(nullptr), 0.0);

    // Scouting: a sixth for each unseen tile within 3.
    const std::vector<Tile*> ring = unit.getTile().getTilesInRange(3, 0);
    for (int i = 0; i < 3; ++i) {
        player->setVisible(*ring[static_cast<std::size_t>(i)], false);
    }
    EXPECT_DOUBLE_EQ(ability(unit, "<scout/>").getScore(nullptr), 0.5);
}

TEST_F(UnitAbilityScoresTest, StrikesWeighMembersNeutralityDistanceAndTheStrikersHealth)
{
    Unit& unit = add(tile(2, 3), *player);
    auto& strike = ability<OrbitalStrike>(unit, "<orbitalStrike/>");
    Player& wild = map.addPlayer("");
    wild.setNeutral(true);
    Unit& beast = add(tile(8, 3), wild);
    hurt(beast, 0.1);
    ASSERT_EQ(beast.getCurrentGroupSize(), 1);
    ASSERT_EQ(unit.getTile().getDistance(beast.getTile()), 6u);
    EXPECT_DOUBLE_EQ(strike.getScore(&beast.getTile()), 0.09821428571428571);

    Unit& squad = add(tile(5, 3), *enemy);
    hurt(squad, 0.7);
    ASSERT_EQ(squad.getCurrentGroupSize(), 4);
    EXPECT_DOUBLE_EQ(strike.getScore(&squad.getTile()), 0.75);
    unit.setHitpoints(unit.getHitpointsMax() / 2.0);
    EXPECT_DOUBLE_EQ(strike.getScore(&squad.getTile()), 0.375);
    EXPECT_EQ(strike.getScore(&tile(5, 5)), 0.0) << "nobody to strike";

    // Candidates: every visible tile with a unit the player may attack and may strike at.
    ai::OrderAgent agent(getWorld().getAI());
    record(beast.getTile()).targetable = 0.0;
    strike.addOrders(agent);
    ASSERT_EQ(agent.getCandidates().size(), 1u);
    EXPECT_EQ(agent.getCandidates()[0].target, &squad.getTile());
}

TEST_F(UnitAbilityScoresTest, ConsumingWantsBiomassOverInfluenceAndNoNewCities)
{
    Unit& unit = add(tile(4, 3), *player);
    auto& consume = ability(unit, R"(<consumeTile><beginTargets><target rangeMax="1"/></beginTargets>
		<modifiers><modifier><effects><influenceCost base="4"/></effects></modifier></modifiers></consumeTile>)");
    Tile& target = *around(unit.getTile())[0];
    // Biomass is weight 4 of the strategy, cities 5, influence 16.
    strategy().setWeight(4, 1.0);
    const double cost = consume.getInfluenceCost(consume.getModifierParameters());
    ASSERT_GT(cost, 0.0);
    EXPECT_DOUBLE_EQ(consume.getScore(&target), 0.25) << "a tile without biomass to give";
    strategy().setWeight(16, 1.0);
    EXPECT_EQ(consume.getScore(&target), 0.0) << "influence weighs as much";
    strategy().setWeight(16, 0.0);
    strategy().setWeight(5, 0.5);
    EXPECT_EQ(consume.getScore(&target), 0.0) << "the player wants cities";
    strategy().setWeight(5, 0.0);
    threaten(target);
    EXPECT_EQ(consume.getScore(&target), 0.0) << "enemies are near";

    // Any tile in range, an edge tile never.
    EXPECT_TRUE(consume.isValid(&target));
    EXPECT_FALSE(consume.isValid(&tile(7, 3)));
    Unit& edgeUnit = add(tile(1, 1), *player);
    auto& edge = ability(edgeUnit, R"(<consumeTile><beginTargets><target rangeMax="1"/></beginTargets></consumeTile>)");
    EXPECT_FALSE(edge.isValid(&tile(0, 1)));
    const std::string message = ferun::test::messageOf([&] { static_cast<void>(edge.isValid(nullptr)); });
    EXPECT_TRUE(ferun::test::endsWith(message, "Assertion \"targetTile\" failed.")) << message;
}

TEST_F(UnitAbilityScoresTest, ASummonIsWorthItsTypeTimesThePlayersWantOfIt)
{
    Unit& unit = add(tile(4, 3), *player);
    std::unique_ptr<Action> prototype = std::make_unique<GenericAction<SummonBeacon>>(getWorld());
    auto& summon = dynamic_cast<SummonUnitAbility&>(brennix::test::adoptAction(unit, *prototype));
    EXPECT_EQ(summon.getUnitType().getName(), "Beacon");
    EXPECT_EQ(summon.getScore(nullptr), 0.0) << "the strategy does not weigh support";

    // Support is weight 20 of the strategy.
    strategy().setWeight(20, 1.0);
    EXPECT_DOUBLE_EQ(summon.getScore(nullptr), 0.6);
    strategy().getUnitTypeFactors()["Beacon"] = 0.95;
    EXPECT_DOUBLE_EQ(summon.getScore(nullptr), 0.57);
    strategy().getUnitTypeFactors()["Beacon"] = 0.8;
    EXPECT_EQ(summon.getScore(nullptr), 0.0) << "0.48 is not worth it";

    // A sibling that incubates asks the summon's own score of the same tile.
    summon.getData().name = "Morvrins/LivingIncubator";
    strategy().getUnitTypeFactors()["Beacon"] = 1.0;
    auto& incubation = ability(unit, "<massIncubation/>");
    EXPECT_EQ(incubation.getScore(&unit.getTile()), 1.0);
    unit.setActionPoints(0.0);
    EXPECT_EQ(incubation.getScore(&unit.getTile()), 0.0);
}

TEST_F(UnitAbilityScoresTest, TheCompactsEngineerRaisesAStrongpointBesideIt)
{
    Unit& engineer = map.addUnit(4, 3, *player, "Alpha/Engineer");
    engineer.setTypeAndPlayer(getWorld().getUnitTypeManager().get("Alpha/Engineer"), *player);
    engineer.setActionPoints(1.0);
    auto* summon = dynamic_cast<SummonUnitAbility*>(engineer.getActions().find("ConstructHegemonStrongpoint"));
    ASSERT_NE(summon, nullptr);
    EXPECT_EQ(summon->getUnitType().getName(), "Brannockhelder/HegemonStrongpoint");
    // Worth the strongpoint's support to a player that wants support, nothing to one that does not.
    EXPECT_EQ(summon->getScore(nullptr), 0.0);
    strategy().setWeight(20, 1.0);
    EXPECT_DOUBLE_EQ(summon->getScore(nullptr), 0.75);

    player->getResources().setOre(100.0, false);
    EXPECT_FALSE(summon->isValid(&tile(6, 3))) << "out of reach";
    ASSERT_TRUE(summon->isValid(&tile(5, 3)));
    engineer.enqueueOrder(Order(*summon, &tile(5, 3)));
    EXPECT_LT(player->getResources().getOre(), 100.0) << "paid when ordered";
    engineer.updateOrder(0.0);
    ASSERT_EQ(engineer.getCurrentOrder().action, summon);
    const Unit* strongpoint = tile(5, 3).getUnit();
    ASSERT_NE(strongpoint, nullptr);
    EXPECT_EQ(strongpoint->getType().getName(), "Brannockhelder/HegemonStrongpoint");
    EXPECT_EQ(strongpoint->findPlayer(), player);
    EXPECT_EQ(strongpoint->getActionPoints(), 0.0) << "a new structure waits for the next turn";
}

TEST_F(UnitAbilityScoresTest, EveryAbilityKeyMakesItsKind)
{
    for (const std::string key : {"aegisHarness", "wrathOfMars", "zephyrsGrace", "consumeTile", "linkedFire",
                                  "summaryExecution", "vorlenGaze", "tallowsight", "orbitalStrike",
                                  "theHalcyresVengeance", "deployStealthDrone", "sporeMine", "livingIncubator"}) {
        const auto tree = brennix::test::parseXML("<" + key + "/>");
        const std::unique_ptr<Action> action = getWorld().getActionFactory().create(*tree.begin());
        EXPECT_NE(dynamic_cast<GenericUnitAbility*>(action.get()), nullptr) << key;
    }
    for (const std::string key : {"deployDrone", "summonUnitAbility"}) {
        const std::string message = ferun::test::messageOf([&] {
            const auto tree = brennix::test::parseXML("<" + key + "/>");
            getWorld().getActionFactory().create(*tree.begin());
        });
        EXPECT_TRUE(ferun::test::endsWith(message, "Invalid action: \"" + key + "\".")) << message;
    }
}

TEST_F(UnitAbilityScoresTest, ADroneTakesItsNameIconAndTextsFromItsUnitType)
{
    Unit& unit = add(tile(4, 3), *player);
    getWorld().getLanguage().set("Actions/DeployGunDrone", "Deploy %1%");
    getWorld().getLanguage().set("Actions/DeployGunDroneDescription", "Sets down a %1%: %2%");
    getWorld().getLanguage().set("Units/Beacon", "Signal beacon");
    getWorld().getLanguage().set("Units/BeaconDescription", "It calls.");
    getWorld().getLanguage().set("Units/BeaconFlavor", "Blink.");
    auto& drone = ability<DeployDrone>(unit, R"(<deployGunDrone unitType="Beacon"/>)");
    const UnitType& beacon = getWorld().getUnitTypeManager().get("Beacon");
    EXPECT_EQ(&drone.getUnitType(), &beacon);
    EXPECT_EQ(drone.getData().getName(), "DeployGunDrone/Beacon");
    EXPECT_EQ(drone.getDefaultIcon(), beacon.getIcon());
    EXPECT_EQ(drone.getName(), "Deploy Signal beacon");
    EXPECT_EQ(drone.getDescription(), "Sets down a Signal beacon: It calls.");
    EXPECT_EQ(drone.getFlavor(), "Blink.");

    // A malformed pattern from a mod is shown as written.
    getWorld().getLanguage().set("Actions/DeployGunDrone", "Deploy %1");
    EXPECT_EQ(drone.getName(), "Deploy %1");

    auto& unnamed = ability<DeployDrone>(unit, "<deployShieldDrone/>");
    const std::string message = ferun::test::messageOf([&] { static_cast<void>(unnamed.getUnitType()); });
    EXPECT_TRUE(ferun::test::endsWith(message, "Assertion \"data->unitType\" failed.")) << message;
}

TEST_F(UnitAbilityScoresTest, AnAbilityThatFiresOneWeaponAttacksWithItAloneUntilItEnds)
{
    Unit& unit = add(tile(4, 3), *player);
    auto& linked = ability(unit, "<linkedFire><beginTargets><selfTarget/></beginTargets></linkedFire>");
    unit.addAttackWeapon(*unit.getWeapons().front());
    unit.enqueueOrder(Order(linked, &unit.getTile()));
    unit.update(0.1);
    ASSERT_EQ(unit.getCurrentOrder().action, &linked);
    EXPECT_TRUE(unit.getAttackWeapons().empty()) << "the trooper has no lance";
    unit.addAttackWeapon(*unit.getWeapons().front());
    unit.update(61.0);
    EXPECT_EQ(unit.getCurrentOrder().action, unit.getActions().getIdle());
    EXPECT_TRUE(unit.getAttackWeapons().empty()) << "the order's end empties the attack";
}

TEST_F(UnitAbilityScoresTest, OverridingAnInstinctCostsTwelveTimesTheCreaturesWorth)
{
    Unit& unit = add(tile(4, 3), *player);
    auto& overriding = ability(unit, R"(<instinctiveBehaviourOverride costScalesWithCities="1"/>)");
    const double cost = overriding.getInfluenceCost(overriding.getModifierParameters());
    EXPECT_DOUBLE_EQ(cost, 12.0 * unit.getType().getValue()) << "neither pace nor cities scale it";
    EXPECT_GT(cost, 0.0);

    // Worth it off the synapse link, for a player that does not want influence, with a steady unit.
    EXPECT_EQ(overriding.getScore(&unit.getTile()), 1.0);
    record(unit.getTile()).synapseLinked = true;
    EXPECT_EQ(overriding.getScore(&unit.getTile()), 0.0);
}

TEST_F(UnitAbilityScoresTest, LookingAgainOffersExploredTilesOutOfSight)
{
    Unit& unit = add(tile(4, 3), *player);
    auto& gaze = ability<VorlenGaze>(
        unit, R"(<tallowsight selectableTarget="1"><beginTargets><target rangeMax="8" sighted="0"/></beginTargets></tallowsight>)");
    Tile& dark = tile(7, 5);
    Tile& unseen = tile(2, 6);
    player->setVisible(dark, false);
    player->setVisible(unseen, false);
    player->setExplored(unseen, false);
    ai::OrderAgent agent(getWorld().getAI());
    gaze.addOrders(agent);
    ASSERT_EQ(agent.getCandidates().size(), 1u);
    EXPECT_EQ(agent.getCandidates()[0].target, &dark);

    // A quarter of the wish to explore, or of the allied share where enemies are.
    record(dark).explorationValue = 0.4;
    EXPECT_DOUBLE_EQ(gaze.getScore(&dark), 0.1);
    threaten(dark, 1.0);
    record(dark).ownStrengthNearby = 3.0;
    EXPECT_DOUBLE_EQ(gaze.getScore(&dark), 0.25 * 0.75);
}

// Every key of the ability catalogue, as the factory knows them.
const char* const abilityKeys =
    "aegisHarness aggressionOverride agile ammoRunt ancientEvil auraOfDiscipline auraOfFear "
    "awakenTheMachine beaconOfFaith belsha bigBoss blessingsOfTheCorvandel blightGrenade blindGrenade "
    "bloodDancer bloodyCrusade bolsterDefences bondingKnifeRitual boonOfMutation breakComposure "
    "brekkovaCherub bringItDown brisvaldWing bustHeads calmOfTides canticlesOfWrath catalyst "
    "catechismOfRepugnance channelMentalEmissions cindermoult clearTileUnitAbility clusterMines "
    "combatDrugs combatStimulant command constructArcspindle constructCarvossitCrown "
    "constructCorlanskGunrig constructHegemonStrongpoint constructVoidShieldGenerator consumeTile "
    "controlEdict createSmokeScreen crucibleOfMalediction crystalTargetingMatrix cultistSacrifice "
    "dataBlessedPreachwire deathBeforeDisgrace deedsOfGlory defensiveProtocols deployGravInhibitorDrone "
    "deployGunDrone deployInterceptorDrone deployMarkerDrone deployPulseAcceleratorDrone deployReconDrone "
    "deployShieldDrone deployShieldedMissileDrone deployStealthDrone destructionProtocols "
    "destructorRenewer diffusionField dispenseChaff divineGuidance dogmaPravenos dominate doom dynasty "
    "electroShocked emboldenHorrify endlessCrusade enfeeble enrichedRounds enslavement "
    "experimentalProcedure exploitWeaknesses extraTrox fabricatorClawArray fipsTools flankSpeed "
    "forbiddenKnowledge forceDomeGenerator fullThrottle galvanicField genericUnitAbility giftOfContagion "
    "gorvixImplants graspingTail gravityWaveProjector gunnersKillOnSight hallucination hammerOfJudgement "
    "healingSurge healingTears hiveCommander hurrgan ichorBlood incursion infernalPower "
    "instinctiveBehaviourOverride ironWill jink laurelsOfCommand leadTheRighteous lightOfTheHalcyre "
    "linkedFire livingIncubator lumaveilorCountermeasures lumenvector mabbrinDigitalWeapon massIncubation "
    "masterOfMachines masterOfMechanisms mediPack mendicorra mindControl mindWar miraculousIntervention "
    "misfortune noEscape novaBoost novaElectromagneticShockwave novaFire novaShield nullmakerGauntlet "
    "objurationTorvasmith onslaught orationOfRestoration orbitalStrike orvastrelleScarabs ossova "
    "ossurnplateRepair paroxysm powerOfTheMachineSpirit poweredBolas projectShield prophetOfTheSkrava "
    "protectJinx psychicScream pulseAccelerator quakTools quantumShielding quarvenlathe rapaciousHunger "
    "reaper repair reprogramDorvinakRobot resurrectionOrb returnToTheShadows righteousJudgement "
    "ritesOfWar royalGuard rudova sacredHealing sacrifice sarneksMight scarabHive scourgeOfTheBrood scout "
    "senseOfStone shatterDefences shockwave shrouding snatchHooka solaceInAnguish solarPulse soulHarvest "
    "spaceSlip splinteredGenius sporeMine stasimorDome stealthField stormOfFire strikeAndShroud "
    "stunGrenade summaryExecution supersonic taleOfTheFaithful taleOfTheStoic taleOfTheWarrior "
    "tallowsight techAdept temporaryShield theBoundCoalescent theHalcyresVengeance theHorror thePassion "
    "tirrak turboBoost vectorDancer vectoredAfterburners vectoredEngines verseOfHolyPiety vorlenGaze "
    "warHymn warShout warpath whirlingDeath willOfIthmere wrathOfMars zephyrsGrace zivuduruve ";

TEST_F(UnitAbilityScoresTest, EveryAbilityScoresAnyTileWithoutFailingOrNaN)
{
    Unit& unit = add(tile(4, 3), *player);
    Tile& empty = tile(6, 4);
    Tile& threatened = tile(2, 2);
    threaten(threatened);
    add(threatened, *enemy);
    std::istringstream keys(abilityKeys);
    std::string key;
    int count = 0;
    while (keys >> key) {
        ++count;
        auto& scored = ability(unit, "<" + key + "/>");
        for (const Tile* target : {&empty, &threatened, &unit.getTile()}) {
            const double score = scored.getScore(target);
            EXPECT_TRUE(std::isfinite(score)) << key;
            if (target == &empty) {
                EXPECT_GE(score, 0.0) << key;
            }
        }
    }
    EXPECT_EQ(count, 202);
}

TEST_F(UnitAbilityScoresTest, ASummaryExecutionFiresTheVarnlockAloneWhileItsOrderRuns)
{
    Unit& unit = add(tile(4, 3), *player);
    Weapon& varnlock = unit.addWeapon(std::make_unique<Weapon>(getWorld().getWeaponTypeManager().get("Varnlock"), 1));
    ASSERT_NE(unit.getWeapon("Rifle"), nullptr);
    unit.addAttackWeapon(*unit.getWeapon("Rifle"));
    auto& execution = ability(unit, "<summaryExecution><beginTargets><target rangeMax=\"1\"/></beginTargets></summaryExecution>");

    unit.setOrder(Order(execution, &tile(5, 3)));
    EXPECT_EQ(unit.getAttackWeapons(), std::vector<Weapon*>{&varnlock});
    execution.end();
    EXPECT_TRUE(unit.getAttackWeapons().empty());
}
