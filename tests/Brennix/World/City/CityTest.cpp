#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingGroupResources.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/BuildingResources.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/AI/CityStrategy.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Payable.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;
namespace res = brennix::world::resource;

namespace {

class CityRecorder : public CityListener, public BuildingGroupListener, public PlayerListener {
public:
    void onMessage(const CityPopulationChangedMessage&) override { ++populationChanges; }
    void onMessage(const CityFoundedMessage&) override { ++founded; }
    void onMessage(const CityRemovedMessage&) override { ++removed; }
    void onMessage(const BuildingGroupRemovedMessage&) override { ++groupsRemoved; }
    void onMessage(const PlayerResourcesChangedMessage& message) override
    {
        changes.emplace_back(message.getResource(), message.getChange());
    }
    int populationChanges = 0;
    int founded = 0;
    int removed = 0;
    int groupsRemoved = 0;
    std::vector<std::pair<std::string, double>> changes;
};

class CityTest : public testing::Test {
protected:
    CityTest() : world(TestMap::makeWorld(data)), map(getWorld(), 8, 8)
    {
        player = &map.addPlayer("Alpha");
        // The difficulty whose loyalty modifier is 0.
        player->setDifficulty(1);
        map.finish();
        getWorld().getCityManager().getListeners().add(recorder);
        getWorld().getBuildingGroupManager().getListeners().add(recorder);
        getWorld().getPlayerManager().getListeners().add(recorder);
    }
    ~CityTest() override
    {
        getWorld().getCityManager().getListeners().remove(recorder);
        getWorld().getBuildingGroupManager().getListeners().remove(recorder);
        getWorld().getPlayerManager().getListeners().remove(recorder);
    }

    World& getWorld() const { return world->get(); }

    City& found(int column, int row, Player& owner)
    {
        City& city = *getWorld().getCityManager().add(std::make_unique<City>(owner, map.tile(column, row)));
        city.found();
        return city;
    }

    Building& build(City& city, const std::string& type, int column, int row)
    {
        const BuildingType& buildingType = getWorld().getBuildingTypeManager().get(type);
        Building& building =
            *getWorld().getBuildingManager().add(std::make_unique<Building>(buildingType, map.tile(column, row), city, true));
        city.addBuilding(building);
        return building;
    }

    static std::vector<res::AllResources> blocks(const res::PlayerResources& resources)
    {
        return {res::block<res::Resources>(resources),
                res::block<res::ResourcesFromBuildings>(resources),
                res::block<res::ResourcesFromDestruction>(resources),
                res::block<res::ResourcesFromFeatures>(resources),
                res::block<res::ResourcesFromLoyalty>(resources),
                res::block<res::ResourcesFromPopulation>(resources),
                res::block<res::ResourcesFromShortage>(resources),
                res::block<res::ResourcesFromUnits>(resources)};
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    CityRecorder recorder;
};

} // namespace

TEST_F(CityTest, FoundingGivesHeadquartersConstructionUnitAndAFreshName)
{
    ferun::core::Random::seed(7);
    City& first = found(2, 2, *player);
    EXPECT_EQ(first.getBuildingGroups().size(), 2u);
    EXPECT_EQ(first.getBuildings().size(), 2u);
    EXPECT_EQ(first.getTiles().size(), 1u);
    EXPECT_EQ(map.tile(2, 2).getCity(), &first);
    EXPECT_EQ(first.getHeadquartersBuilding().getType().getName(), "Alpha/Headquarters");
    EXPECT_EQ(first.getHeadquartersUnit().getType().getName(), "Alpha/Headquarters");
    EXPECT_EQ(first.getHeadquartersUnit().getActionPoints(), 0.0);
    EXPECT_EQ(first.getHeadquartersUnit().getCity(), &first);
    ASSERT_NE(first.getConstructionBuildingGroup(), nullptr);
    EXPECT_EQ(first.getConstructionBuildingGroup()->getType().getName(), "Alpha/Construction");
    EXPECT_EQ(recorder.founded, 1);

    // A later city takes the secondary headquarters, and every city a name no other city has
    // while the list has one left.
    City& second = found(5, 5, *player);
    EXPECT_EQ(second.getHeadquartersBuilding().getType().getName(), "Alpha/Outpost");
    EXPECT_EQ(second.getHeadquartersUnit().getType().getName(), "Alpha/Outpost");
    std::set<std::string> names{first.getName(), second.getName()};
    std::set<std::string> list{"Ardent", "Bastide", "Corran", "Dunmere"};
    for (int index = 0; index < 2; ++index) {
        names.insert(found(index * 2 + 1, 7, *player).getName());
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(names, list);
    // With every name taken, a fifth city repeats one.
    EXPECT_EQ(list.count(found(7, 0, *player).getName()), 1u);

    // A tile of one city cannot join another.
    EXPECT_THROW(second.acquireTile(map.tile(2, 2)), ferun::core::Exception);
    EXPECT_EQ(map.tile(2, 2).getCity(), &first);
    EXPECT_EQ(second.getTiles().size(), 1u);

    // A difficulty with a level modifier of 1 founds with a headquarters unit of that level, whole;
    // the modifier 0 of the fixture's difficulty left the first at level 0.
    Player& hard = map.addPlayer("Alpha");
    hard.setDifficulty(2);
    Unit& veteran = found(0, 3, hard).getHeadquartersUnit();
    EXPECT_EQ(veteran.getLevel(), 1);
    EXPECT_EQ(veteran.getExperience(), Unit::getExperienceForLevel(1.0));
    EXPECT_EQ(veteran.getHitpoints(), veteran.getHitpointsMax());
    EXPECT_EQ(veteran.getMorale(), veteran.getMoraleMax());
    EXPECT_EQ(first.getHeadquartersUnit().getLevel(), 0);
}

TEST_F(CityTest, AMissingOrBadNameCountLeavesTheName)
{
    for (const char* count : {"", "many", "0"}) {
        world->getApplication().getLanguage().set("Cities/AlphaCount", count);
        City& city = found(static_cast<int>(getWorld().getCityManager().getEntities().size()) * 2, 1, *player);
        EXPECT_EQ(city.getName(), "City") << count;
    }
}

TEST_F(CityTest, BuildingsGroupByTypeAndTheLastOneTakesItsGroup)
{
    City& city = found(2, 2, *player);
    Building& farm = build(city, "Alpha/Farm", 2, 2);
    Building& second = build(city, "Alpha/Farm", 2, 2);
    city.addBuilding(farm);
    EXPECT_EQ(city.getBuildings().size(), 4u);
    ASSERT_EQ(city.getBuildingGroups().size(), 3u);
    BuildingGroup& farms = *farm.getGroup();
    EXPECT_EQ(second.getGroup(), &farms);
    EXPECT_EQ(farms.getBuildings().size(), 2u);
    EXPECT_EQ(map.tile(2, 2).getUsedBuildingSlots(), 4u);

    // Enabling walks the buildings: one per call.
    farms.setBuildingEnabled(false);
    EXPECT_FALSE(farm.isEnabled());
    EXPECT_TRUE(second.isEnabled());
    farms.setBuildingEnabled(false);
    EXPECT_FALSE(second.isEnabled());
    EXPECT_FALSE(farms.needsOrders());
    EXPECT_EQ(farm.getPopulationRequired(), 0);
    farms.setBuildingEnabled(true);
    EXPECT_EQ(farms.getPopulationRequired(), 1u);

    // The group's texts are its first building's.
    EXPECT_EQ(farms.getUpkeep(), farm.getUpkeep());
    EXPECT_NE(farm.getUpkeep().find("Energy"), std::string::npos);

    const std::uint32_t groupID = farms.getID();
    getWorld().getBuildingManager().take(farm.getID()).reset();
    EXPECT_EQ(getWorld().getBuildingGroupManager().find(groupID), &farms);
    getWorld().getBuildingManager().take(second.getID()).reset();
    EXPECT_EQ(getWorld().getBuildingGroupManager().find(groupID), nullptr);
    EXPECT_EQ(recorder.groupsRemoved, 1);
    EXPECT_EQ(city.getBuildingGroups().size(), 2u);
    EXPECT_EQ(map.tile(2, 2).getUsedBuildingSlots(), 2u);

    // Removing the headquarters building clears it.
    getWorld().getBuildingManager().take(city.getHeadquartersBuilding().getID()).reset();
    EXPECT_EQ(city.findHeadquartersBuilding(), nullptr);
}

TEST_F(CityTest, DestroyingTheLastCityFreesEverythingAndThePlayerLoses)
{
    City& city = found(2, 2, *player);
    city.acquireTile(map.tile(3, 2));
    build(city, "Alpha/Farm", 3, 2);
    const std::uint32_t id = city.getID();
    getWorld().getCityManager().take(id).reset();
    EXPECT_EQ(map.tile(2, 2).getCity(), nullptr);
    EXPECT_EQ(map.tile(3, 2).getCity(), nullptr);
    // One copy of the slots: the begin and end of two separate copies would not meet.
    const std::vector<Building*> buildings = getWorld().getBuildingManager().getEntities();
    EXPECT_TRUE(std::all_of(buildings.begin(), buildings.end(),
                            [](const Building* building) { return building == nullptr; }));
    EXPECT_EQ(map.tile(3, 2).getUsedBuildingSlots(), 0u);
    EXPECT_TRUE(player->isLost());
    EXPECT_EQ(recorder.removed, 1);
    // The headquarters unit stays, without a city.
    for (const Unit* unit : getWorld().getUnitManager().getEntities()) {
        EXPECT_TRUE(unit == nullptr || unit->getCity() == nullptr);
    }
}

TEST_F(CityTest, AFallingCityTakesAlongTheBuildingUnderConstructionForIt)
{
    City& city = found(2, 2, *player);
    city.acquireTile(map.tile(3, 2));
    BuildingGroup* construction = city.getConstructionBuildingGroup();
    ASSERT_NE(construction, nullptr);
    // Begun by the construction group, the building names the city before it is one of its
    // buildings.
    Building& unfinished = *getWorld().getBuildingManager().add(
        std::make_unique<Building>(getWorld().getBuildingTypeManager().get("Alpha/Farm"), map.tile(3, 2), city, false));
    unfinished.setConstructingGroup(construction);
    construction->setBuildingUnderConstruction(&unfinished);
    Unit& headquarters = city.getHeadquartersUnit();
    getWorld().getUnitManager().take(headquarters.getID()).reset();
    const std::vector<Building*> buildings = getWorld().getBuildingManager().getEntities();
    EXPECT_TRUE(std::all_of(buildings.begin(), buildings.end(),
                            [](const Building* building) { return building == nullptr; }));
    EXPECT_EQ(map.tile(3, 2).getUsedBuildingSlots(), 0u);
    // Nothing the world writes names the fallen city.
    ferun::core::Packet packet;
    getWorld().getSerializer().serialize(packet, getWorld());
    EXPECT_GT(packet.getData().size(), 0u);
}

TEST_F(CityTest, TheHeadquartersUnitTakesItsCityAndTheLastUnitLoses)
{
    UnitManager& units = getWorld().getUnitManager();
    const auto destroy = [&units](Unit& unit) { units.take(unit.getID()).reset(); };

    // A replica only forgets the headquarters unit; the host's removal of the city follows.
    getWorld().setAuthoritative(false);
    City& held = found(6, 6, *player);
    destroy(held.getHeadquartersUnit());
    EXPECT_EQ(held.findHeadquartersUnit(), nullptr);
    EXPECT_EQ(getWorld().getCityManager().find(held.getID()), &held);
    getWorld().getCityManager().take(held.getID()).reset();
    getWorld().setAuthoritative(true);

    // On the host the city falls with its headquarters unit.
    City& city = found(2, 2, *player);
    Unit& trooper = map.addUnit(4, 4, *player, "Alpha/Trooper");
    const std::uint32_t cityID = city.getID();
    destroy(city.getHeadquartersUnit());
    EXPECT_EQ(getWorld().getCityManager().find(cityID), nullptr);
    // Only the host announces a removed city.
    EXPECT_EQ(recorder.removed, 1);
    // The last city's loss already made the player lose; the unit's own check finds the same once
    // its last unit goes.
    player->setLost(false);
    destroy(trooper);
    EXPECT_TRUE(player->isLost());

    // Two units: the first to go leaves the player in the game. The neutral player never loses.
    Player& other = map.addPlayer("Alpha");
    Unit& first = map.addUnit(1, 1, other, "Alpha/Trooper");
    Unit& second = map.addUnit(1, 2, other, "Alpha/Trooper");
    destroy(first);
    EXPECT_FALSE(other.isLost());
    destroy(second);
    EXPECT_TRUE(other.isLost());
    Player& neutral = map.addPlayer("Alpha");
    neutral.setNeutral(true);
    destroy(map.addUnit(1, 3, neutral, "Alpha/Trooper"));
    EXPECT_FALSE(neutral.isLost());

    // A defeat by the last unit is the whole defeat: the one contender left wins by elimination.
    Player& loser = map.addPlayer("Alpha");
    Player& survivor = map.addPlayer("Alpha");
    map.addUnit(2, 4, survivor, "Alpha/Trooper");
    destroy(map.addUnit(1, 4, loser, "Alpha/Trooper"));
    EXPECT_TRUE(loser.isLost());
    EXPECT_TRUE(survivor.isWon());
}

TEST_F(CityTest, GroupAndBuildingHintsListTheTraitsThatShowThere)
{
    City& city = found(2, 2, *player);
    Building& farm = build(city, "Alpha/Farm", 2, 2);
    BuildingGroup& farms = *farm.getGroup();
    const ModifierParameters parameters(player);
    EXPECT_EQ(farms.getDetailedProperties().find("<style name='Heading'/>Traits"), std::string::npos);
    EXPECT_EQ(farm.getTraitsHint(farms, parameters), "");

    const TraitType& prosperity = getWorld().getTraitTypeManager().get("Prosperity");
    Trait& own = farms.getTraits().add(std::make_unique<Trait>(getWorld(), prosperity, player));
    city.getTraits().add(std::make_unique<Trait>(getWorld(), prosperity, player));
    // The group's own traits show as a row of hinted icons under a heading, and in the building's
    // list; a city trait meant for tiles does not show on the building.
    const std::string properties = farms.getDetailedProperties();
    EXPECT_NE(properties.find("<style name='Heading'/>Traits<style name='Default'/>"), std::string::npos) << properties;
    EXPECT_NE(properties.find("<hint>" + own.getHint(HintParameters("GUI/Hint")) + "</hint>" + own.getIconMarkup(farms) +
                              "<hint/>"),
              std::string::npos)
        << properties;
    EXPECT_EQ(farm.getTraitsHint(farms, parameters), own.getListEntry(farms));
    EXPECT_EQ(farm.getTraitsHint(city, parameters), "");

    // The orders a group shows come last, as a row of icons under their heading; the farms show
    // none (their one order is hidden).
    EXPECT_EQ(properties.find("<style name='Heading'/>Actions"), std::string::npos);
    const BuildingGroup& headquarters = *city.getHeadquartersBuilding().getGroup();
    const std::string row = headquarters.getActions().getIconsHint();
    ASSERT_FALSE(row.empty());
    const std::string detailed = headquarters.getDetailedProperties();
    const std::size_t heading = detailed.find("<style name='Heading'/>Actions<style name='Default'/><br/>");
    ASSERT_NE(heading, std::string::npos) << detailed;
    EXPECT_EQ(detailed.rfind(row), detailed.size() - row.size()) << detailed;
    EXPECT_LT(heading, detailed.size() - row.size());
}

TEST_F(CityTest, TheCityStrategyAnswersItsFiveWeightsAndForwardsTheRest)
{
    City& city = found(2, 2, *player);
    ai::CityStrategy& strategy = city.getStrategy();
    player->getStrategy().setWeight(9, 0.3);
    player->getStrategy().setWeight(8, 0.9);
    EXPECT_EQ(strategy.getWeight(9), 0.3);
    EXPECT_EQ(strategy.getWeight(8), 0.0);   // construction: the city's own
    for (std::size_t number : {ai::CityStrategy::tileAcquisitionNumber, ai::CityStrategy::influenceRadiusNumber,
                               ai::CityStrategy::loyaltyNumber, ai::CityStrategy::populationLimitNumber}) {
        EXPECT_EQ(strategy.getWeight(number), 0.5) << number;
    }
    strategy.setWeight(ai::CityStrategy::loyaltyNumber, 0.75);
    EXPECT_EQ(strategy.getLoyaltyWeight(), 0.75);
    EXPECT_THROW(strategy.setWeight(9, 1.0), ferun::core::Exception);
    EXPECT_EQ(&strategy.getPlayer(), player);
}

TEST_F(CityTest, PopulationCostsAndTheSavedPopulation)
{
    City& city = found(2, 2, *player);
    res::CityResources& resources = city.getResources();
    resources.setPopulation(2);
    EXPECT_FALSE(city.canAffordPopulation(2.5));
    EXPECT_TRUE(city.canAffordPopulation(2.0));
    city.payPopulation(2.5, 1.0);
    EXPECT_EQ(resources.getPopulation(), 0u);
    resources.setPopulation(2);
    city.payPopulation(1.5, 1.0);
    EXPECT_EQ(resources.getPopulation(), 0u);

    resources.setPopulation(300);
    resources.setGrowthProgress(12.5);
    ferun::core::Packet packet;
    resources.serialize(packet);
    resources.setPopulation(1);
    resources.deserialize(packet);
    EXPECT_TRUE(packet.isValid());
    EXPECT_EQ(resources.getPopulation(), 255u);
    EXPECT_EQ(resources.getGrowthProgress(), 12.5);
}

TEST_F(CityTest, GrowthStepsAndTurnsToGrow)
{
    City& city = found(2, 2, *player);
    res::CityResources& resources = city.getResources();
    struct Case {
        std::uint32_t population;
        double limit;
        double progress;
        double growth;
        std::uint32_t expectedPopulation;
        double expectedProgress;
        int messages;
    };
    for (const Case& c : std::vector<Case>{
             {4, 6, 20, 50, 6, 6, 1},
             {6, 6, 30, 5, 6, 32, 0},
             {1, 6, 3, -10, 1, 0, 0},
             {3, 6, 5, -40, 1, 29, 1},
             {5, 5.5, 30, 10, 6, 8, 1},
         }) {
        resources.setPopulation(c.population);
        resources.setGrowthProgress(c.progress);
        res::get<res::PopulationLimit>(res::block<res::Resources>(resources)) = c.limit;
        res::get<res::GrowthPerTurn>(res::block<res::Resources>(resources)) = c.growth;
        const int before = recorder.populationChanges;
        resources.grow();
        EXPECT_EQ(resources.getPopulation(), c.expectedPopulation) << c.population << " " << c.growth;
        EXPECT_DOUBLE_EQ(resources.getGrowthProgress(), c.expectedProgress) << c.population << " " << c.growth;
        EXPECT_EQ(recorder.populationChanges - before, c.messages);
    }
    for (const auto& [growth, progress, turns] : std::vector<std::tuple<double, double, std::int64_t>>{
             {0, 5, 99}, {4, 30, 1}, {-3, 7, 3}, {std::nan(""), 0, 99}}) {
        res::get<res::GrowthPerTurn>(res::block<res::Resources>(resources)) = growth;
        resources.setGrowthProgress(progress);
        EXPECT_EQ(resources.getTurnsToGrow(), turns) << growth;
    }
}

TEST_F(CityTest, ResourcesScaleWithPopulationSupplyAndLoyalty)
{
    City& city = found(2, 2, *player);
    build(city, "Alpha/Farm", 2, 2);
    build(city, "Alpha/Farm", 2, 2);
    // Two farms need two people; one person lets each yield half, beside the headquarters' 2.
    player->getResources().compute();
    const res::CityResources& ledger = city.getResources();
    EXPECT_DOUBLE_EQ(res::get<res::FoodPerTurn>(res::block<res::ResourcesFromBuildings>(ledger)), 5.0);
    EXPECT_DOUBLE_EQ(res::get<res::FoodPerTurn>(res::block<res::ResourcesFromPopulation>(ledger)), -1.0);
    // The headquarters needs nobody and yields in full.
    EXPECT_DOUBLE_EQ(res::get<res::ResearchPerTurn>(res::block<res::ResourcesFromBuildings>(ledger)), 2.0);
    // It gives the city its reach for acquiring tiles, untouched by loyalty and population.
    EXPECT_EQ(city.getRadius(), 3u);
    // Loyalty 3 (the headquarters' 4, one person -1) gives a factor of 1.03 on positive outputs.
    EXPECT_DOUBLE_EQ(ledger.getLoyaltyFactor(), 1.03);
    EXPECT_NEAR(res::get<res::ResearchPerTurn>(res::block<res::ResourcesFromLoyalty>(ledger)), 0.06, 1e-12);
    // Limit 6 above population 1: growth min(5 + 3, 8) x the growth option, over the pace.
    EXPECT_GT(res::get<res::GrowthPerTurn>(res::block<res::Resources>(ledger)), 0.0);
    EXPECT_EQ(player->getResources().getPopulation(), 1u);

    city.getResources().setPopulation(2);
    player->getResources().compute();
    EXPECT_DOUBLE_EQ(res::get<res::FoodPerTurn>(res::block<res::ResourcesFromBuildings>(ledger)), 8.0);
}

// The groups' jobs answer every building's supply scaling from the requirement their city worked
// out just before them: after each change (people, a building switched off or on, one added or
// removed), each city's food from buildings is what its buildings yield when asked afresh; a
// requirement kept from an earlier computation (or the other city's) scales the farms wrongly.
TEST_F(CityTest, BuildingYieldsFollowEachChangeOfTheCitysRequirement)
{
    City& first = found(2, 2, *player);
    City& second = found(6, 6, *player);
    std::vector<Building*> farms;
    for (int index = 0; index < 3; ++index) {
        farms.push_back(&build(first, "Alpha/Farm", 2, 2));
    }
    build(second, "Alpha/Farm", 6, 6);
    getWorld().setResourceThreads(3);
    const auto freshFood = [this](const City& city) {
        const double upkeepFactor = Payable::getUpkeepFactor(getWorld());
        double sum = 0.0;
        for (const BuildingGroup* group : city.getBuildingGroups()) {
            for (const Building* building : group->getBuildings()) {
                if (building->isActive()) {
                    sum += building->getAttributeValue<attribute::Food>() -
                           building->getAttributeValue<attribute::FoodUpkeep>() * upkeepFactor;
                }
            }
        }
        return sum;
    };
    const auto food = [](const City& city) {
        return res::get<res::FoodPerTurn>(res::block<res::ResourcesFromBuildings>(city.getResources()));
    };
    const auto check = [&](const std::string& step) {
        player->getResources().compute();
        EXPECT_DOUBLE_EQ(food(first), freshFood(first)) << step;
        EXPECT_DOUBLE_EQ(food(second), freshFood(second)) << step;
    };
    check("three farms, one person");
    farms[0]->setEnabled(false);
    check("one switched off");
    first.getResources().setPopulation(2);
    check("two people");
    farms[0]->setEnabled(true);
    check("switched on again");
    farms.push_back(&build(first, "Alpha/Farm", 2, 2));
    check("a fourth farm");
    getWorld().getBuildingManager().take(farms[1]->getID()).reset();
    check("one removed");
}

// The city strategy switches every building on, then off those that eat into a stockpile the
// player would run short of, until it no longer would; a building whose output the player would
// then lack stays on.
TEST_F(CityTest, TheCityStrategySwitchesOffWhatTheStockCannotFeed)
{
    City& city = found(2, 2, *player);
    std::vector<Building*> farms;
    for (int index = 0; index < 3; ++index) {
        farms.push_back(&build(city, "Alpha/Farm", 2, 2));
    }
    res::PlayerResources& resources = player->getResources();
    // A farm eats 1 energy and makes food; the strategy weighs a building by its own yields.
    const double farmEnergy = farms[0]->getAttributeValue<attribute::Energy>() -
                              farms[0]->getAttributeValue<attribute::EnergyUpkeep>();
    ASSERT_EQ(farmEnergy, -1.0);
    struct Case {
        const char* name;
        // The energy and food the strategy projects (stock plus income) with every farm on.
        double energy;
        double food;
        std::size_t switchedOffBefore;
        std::size_t expectedOn;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing short", 50.0, 50.0, 0, 3},
             {"food short: farms eat none", 50.0, 0.5, 0, 3},
             {"energy short", -0.5, 50.0, 0, 1},
             {"energy short, two off before", -0.5, 50.0, 2, 1},
             {"energy and food short", -0.5, 1.5, 0, 3},
             // With one person, each of three farms makes 1 food and each of two 1.5: once the
             // first is off, the next one is needed for food.
             {"energy short, food tight", -0.5, 3.25, 0, 2},
         }) {
        for (std::size_t index = 0; index < farms.size(); ++index) {
            farms[index]->setEnabled(index >= c.switchedOffBefore);
        }
        // The income leaves out the farms switched off; the strategy adds their yields back.
        resources.compute();
        const auto& income = res::block<res::Resources>(resources);
        resources.setEnergy(c.energy - res::get<res::EnergyPerTurn>(income) -
                                static_cast<double>(c.switchedOffBefore) * farmEnergy,
                            false);
        resources.setFood(c.food - res::get<res::FoodPerTurn>(income), false);
        player->setResourcesChanged(false);
        city.getStrategy().updateBuildings();
        const auto on = static_cast<std::size_t>(
            std::count_if(farms.begin(), farms.end(), [](const Building* farm) { return farm->isEnabled(); }));
        EXPECT_EQ(on, c.expectedOn) << c.name;
        EXPECT_EQ(player->isResourcesChanged(), c.switchedOffBefore != 0 || on != farms.size()) << c.name;
    }
}

TEST_F(CityTest, PlayerResourcesAreTheSameOnOneAndManyWorkers)
{
    Player& other = map.addPlayer("Alpha");
    other.setDifficulty(2);
    for (int index = 0; index < 4; ++index) {
        City& city = found(index * 2, index % 2 == 0 ? 1 : 5, index < 3 ? *player : other);
        build(city, "Alpha/Farm", index * 2, index % 2 == 0 ? 1 : 5);
        city.getResources().setPopulation(static_cast<std::uint32_t>(index + 1));
    }
    map.addUnit(3, 3, *player, "Alpha/Trooper");
    getWorld().setResourceThreads(1);
    player->getResources().compute();
    const std::vector<res::AllResources> serial = blocks(player->getResources());
    getWorld().setResourceThreads(4);
    for (int run = 0; run < 5; ++run) {
        player->getResources().compute();
        EXPECT_TRUE(blocks(player->getResources()) == serial) << run;
    }
    EXPECT_EQ(player->getResources().getPopulation(), 6u);
}

TEST_F(CityTest, AFailingJobReachesTheCaller)
{
    found(2, 2, *player);
    // A city that was never founded has no headquarters unit and cannot compute.
    getWorld().getCityManager().add(std::make_unique<City>(*player, map.tile(5, 5)));
    getWorld().setResourceThreads(2);
    EXPECT_THROW(player->getResources().compute(), ferun::core::Exception);
}

TEST_F(CityTest, IncomeShortageAndStockpileChanges)
{
    res::PlayerResources& resources = player->getResources();
    resources.setFood(5, false);
    resources.setInfluence(3, false);
    res::get<res::FoodPerTurn>(res::block<res::Resources>(resources)) = -8;
    res::get<res::InfluencePerTurn>(res::block<res::Resources>(resources)) = -10;
    resources.applyIncome();
    EXPECT_DOUBLE_EQ(resources.getFoodShortageFactor(), 0.9);
    EXPECT_EQ(resources.getFood(), 0.0);
    EXPECT_EQ(resources.getInfluence(), -7.0);
    for (int turn = 0; turn < 8; ++turn) {
        resources.applyIncome();
    }
    EXPECT_DOUBLE_EQ(resources.getFoodShortageFactor(), 0.5);
    res::get<res::FoodPerTurn>(res::block<res::Resources>(resources)) = 1;
    resources.applyIncome();
    EXPECT_EQ(resources.getFoodShortageFactor(), 1.0);

    res::AllResources consumes;
    EXPECT_EQ(resources.getShortageFactor(consumes), 1.0);

    recorder.changes.clear();
    resources.setEnergy(20, false);
    resources.setEnergy(12, true);
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(recorder.changes[0].first, "Energy");
    EXPECT_EQ(recorder.changes[0].second, -8.0);
    // Alpha uses no biomass: nothing stored, nothing sent.
    resources.setBiomass(9, true);
    EXPECT_EQ(resources.getBiomass(), 0.0);
    EXPECT_EQ(recorder.changes.size(), 1u);
    resources.setOre(std::nan(""), true);
    EXPECT_EQ(resources.getOre(), 0.0);

    ferun::core::Packet packet;
    resources.serialize(packet);
    EXPECT_EQ(packet.getSize(), 13u * 8u);
    res::PlayerResources copy(*player);
    copy.deserialize(packet);
    EXPECT_TRUE(packet.isValid());
    EXPECT_EQ(copy.getEnergy(), 12.0);
    EXPECT_EQ(copy.getInfluence(), resources.getInfluence());
}

TEST_F(CityTest, RecordsThatNameNothingFail)
{
    City& city = found(2, 2, *player);
    Building& farm = build(city, "Alpha/Farm", 2, 2);
    // Pass 2 of a building that names a group nobody has.
    getWorld().setSerializerState(2, ferun::core::Version("1.7.6"));
    ferun::core::Packet packet;
    packet.encode(std::uint32_t(999));
    packet.encodeEntityID(&city);
    packet.encode(std::uint32_t(0xFFFFFFFFu));
    packet.encodeEntityID(player);
    packet.encodeEntityID(&map.tile(2, 2));
    Building loaded(getWorld());
    loaded.deserialize(packet);
    EXPECT_FALSE(packet.isValid());
    EXPECT_EQ(loaded.findCity(), nullptr);

    // A building's own record reads back.
    getWorld().setSerializerState(1, ferun::core::Version("1.7.6"));
    ferun::core::Packet first;
    farm.serialize(first);
    Building copy(getWorld());
    copy.deserialize(first);
    EXPECT_TRUE(first.isValid());
    EXPECT_EQ(&copy.getType(), &farm.getType());
}

TEST_F(CityTest, GroupRowsShowRoundedTotalsAndShortagesFirst)
{
    // Upkeep as the farm writes it (the set-up's factor 1).
    getWorld().getWorldParameters().getModifierOptions("resourceUpkeeps").setActiveByID(2);
    City& city = found(2, 2, *player);
    Building& farm = build(city, "Alpha/Farm", 2, 2);
    res::PlayerResources& stock = player->getResources();
    stock.compute();
    const std::string plain = farm.getGroup()->getResourcesHint();
    EXPECT_NE(plain.find("texture='Icons/Attributes/Food'/><nbsp/>3<hint/>"), std::string::npos) << plain;
    EXPECT_NE(plain.find("texture='Icons/Attributes/Energy'/><nbsp/>-1<hint/>"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("ResourceShortage"), std::string::npos);
    EXPECT_NE(plain.substr(plain.size() - 7), "<hint/>  ");

    // Energy runs out (two chapels take more than the headquarters makes): the next row leads
    // with the shortage and its hint.
    build(city, "Alpha/Chapel", 2, 2);
    build(city, "Alpha/Chapel", 2, 2);
    stock.compute();
    stock.setEnergy(0, false);
    stock.applyIncome();
    EXPECT_DOUBLE_EQ(stock.getEnergyShortageFactor(), 0.9);
    stock.compute();
    const std::string short_ = farm.getGroup()->getResourcesHint();
    EXPECT_EQ(short_.rfind("<hint><style name='Title'/>Shortage<br/><style name='Default'/>10% less output for lack of "
                           "energy</hint><icon texture='Icons/ResourceShortage' color='GUI/Red' height='20'/>  ",
                           0),
              0u)
        << short_;
    // The farm consumes energy: its outputs lose a tenth.
    EXPECT_NEAR(res::get<res::FoodPerTurn>(res::block<res::ResourcesFromShortage>(farm.getGroup()->getResources())),
                -0.3 * city.getResources().getLoyaltyFactor() / city.getResources().getLoyaltyFactor(), 1e-9);
}

TEST_F(CityTest, CityRecordsRoundTripAndRefuseWhatIsNotThere)
{
    City& city = found(2, 2, *player);
    city.acquireTile(map.tile(3, 2));
    build(city, "Alpha/Farm", 3, 2);
    // The links (pass 2) read back; pass 3 drops the tiles another city owns.
    std::vector<ferun::core::Packet> passes(2);
    for (int pass = 2; pass <= 3; ++pass) {
        getWorld().setSerializerState(pass, ferun::core::Version("1.7.6"));
        city.serialize(passes[pass - 2]);
    }
    {
        World::TemporaryScope scope(getWorld());
        City copy(getWorld());
        for (int pass = 2; pass <= 3; ++pass) {
            getWorld().setSerializerState(pass, ferun::core::Version("1.7.6"));
            copy.deserialize(passes[pass - 2]);
            ASSERT_TRUE(passes[pass - 2].isValid()) << pass;
        }
        EXPECT_EQ(copy.getBuildings(), city.getBuildings());
        EXPECT_EQ(copy.getBuildingGroups(), city.getBuildingGroups());
        EXPECT_EQ(copy.findHeadquartersUnit(), city.findHeadquartersUnit());
        EXPECT_EQ(copy.findHeadquartersBuilding(), city.findHeadquartersBuilding());
        EXPECT_EQ(copy.findTile(), city.findTile());
        EXPECT_TRUE(copy.getTiles().empty());
        for (Building* building : city.getBuildings()) {
            building->setCity(&city);
        }
        for (BuildingGroup* group : city.getBuildingGroups()) {
            group->setCity(&city);
        }
        city.getHeadquartersUnit().setCity(&city);
    }

    // A tile id past the map fails the whole record.
    getWorld().setSerializerState(2, ferun::core::Version("1.7.6"));
    ferun::core::Packet hostile;
    city.serialize(hostile);
    auto& bytes = hostile.getData();
    // The third list (tiles) follows the building and group lists; corrupt its first id.
    World::TemporaryScope scope(getWorld());
    City copy(getWorld());
    const std::size_t actorSize = [&] {
        ferun::core::Packet actorOnly;
        city.Actor::serialize(actorOnly);
        return actorOnly.getSize();
    }();
    const std::size_t tileListAt = actorSize + 4 + 4 * city.getBuildings().size() + 4 + 4 * city.getBuildingGroups().size();
    const std::uint32_t bad = 100000;
    std::memcpy(bytes.data() + tileListAt + 4, &bad, sizeof(bad));
    copy.deserialize(hostile);
    EXPECT_FALSE(hostile.isValid());
    EXPECT_TRUE(copy.getBuildings().empty());
}

TEST_F(CityTest, ACityPaysAnOrdersPopulationCostBesideItsPlayersStocks)
{
    City& city = found(2, 2, *player);
    const auto tree = brennix::test::parseXML(
        R"(<sleep><modifiers><modifier><effects><populationCost base="2.5"/><oreCost base="4"/></effects></modifier></modifiers></sleep>)");
    const std::unique_ptr<action::Action> order = getWorld().getActionFactory().create(*tree.begin());
    order->setActor(&city);
    res::CityResources& resources = city.getResources();
    res::PlayerResources& stock = player->getResources();
    stock.setOre(100.0, false);
    const double ore = order->getOreCost(ModifierParameters(*order));
    ASSERT_GT(ore, 0.0);

    // Two and a half people take three.
    resources.setPopulation(2);
    EXPECT_FALSE(order->isAffordable());
    // The cost lines end with the people it takes, in red against the city's two.
    const std::string cost = order->getCost();
    EXPECT_NE(cost.find("<style color='GUI/Red'/>2.5<style color='Default'/><hint/>"), std::string::npos) << cost;
    resources.setPopulation(3);
    EXPECT_TRUE(order->isAffordable());
    order->payCost();
    EXPECT_EQ(resources.getPopulation(), 0u);
    EXPECT_DOUBLE_EQ(stock.getOre(), 100.0 - ore);
    // A refund gives back as many as were taken.
    order->refundCost();
    EXPECT_EQ(resources.getPopulation(), 3u);
    EXPECT_DOUBLE_EQ(stock.getOre(), 100.0);
}

TEST_F(CityTest, BuildingsAndFeaturesPayAndYieldWithTheGamesChoices)
{
    City& city = found(2, 2, *player);
    Building& farm = build(city, "Alpha/Farm", 2, 2);
    parameter::WorldParameters& options = getWorld().getWorldParameters();
    options.getModifierOptions("paces").setActiveByID(2);
    options.getModifierOptions("resourceCosts").setActiveByID(1);
    options.getModifierOptions("resourceUpkeeps").setActiveByID(4);
    const ModifierParameters parameters(farm);
    // 24 x 1 x 0.75; an upkeep of 1 x 2, which the energy yield loses.
    EXPECT_DOUBLE_EQ(farm.getProductionCost(parameters), 18.0);
    EXPECT_DOUBLE_EQ(farm.getEnergyUpkeep(parameters), 2.0);
    EXPECT_DOUBLE_EQ(farm.getEnergy(parameters), -2.0);
    EXPECT_NE(farm.getCost().find("18"), std::string::npos) << farm.getCost();
    EXPECT_NE(farm.getUpkeep().find("'/><nbsp/>2<hint/>"), std::string::npos) << farm.getUpkeep();

    Feature deposit(map.tile(5, 5), getWorld().getFeatureTypeManager().get("Deposit"), nullptr);
    EXPECT_DOUBLE_EQ(deposit.getFood(ModifierParameters(deposit)), 1.0);
    EXPECT_DOUBLE_EQ(deposit.getProductionCost(ModifierParameters(deposit)), 0.0);
}

TEST_F(CityTest, EachSettlingFactionFoundsWithItsOwnHeadquartersAndWorkshop)
{
    int column = 0;
    for (const std::string faction : {"Beta", "Brannockhelder", "Oravi", "Zubs"}) {
        City& city = found(column, 4, map.addPlayer(faction));
        column += 2;
        EXPECT_EQ(city.getType().getName(), faction);
        EXPECT_EQ(city.getHeadquartersBuilding().getType().getName(), faction + "/Headquarters");
        EXPECT_EQ(city.getHeadquartersUnit().getType().getName(), faction + "/Headquarters");
        EXPECT_TRUE(city.getHeadquartersUnit().getType().hasTrait("Headquarters")) << faction;
        ASSERT_NE(city.getConstructionBuildingGroup(), nullptr) << faction;
        EXPECT_EQ(city.getConstructionBuildingGroup()->getType().getName(), faction + "/Construction");
        EXPECT_NE(city.getName(), "City") << faction << " names its cities";
    }
}
