#include "Brennix/World/AI/CityStrategy.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/City/ConstructBuilding.h"
#include "Brennix/World/Action/City/ConstructFeature.h"
#include "Brennix/World/Action/Player/ConstructPlayerAction.h"
#include "Brennix/World/Action/Player/DeployUnit.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/City/ProduceUnit.h"
#include "Brennix/World/Action/City/ReclaimUnit.h"
#include "Brennix/World/Action/City/RushProduction.h"
#include "Brennix/World/Action/Unit/SetRallyPoint.h"
#include "Brennix/World/Action/Skip.h"
#include "Brennix/World/Action/Unit/SpawnUnits.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupResources.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Notification/ProductionCompletedNotification.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace brennix::world;
using namespace brennix::world::action;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// The messages of a production, in the order they arrive.
class Log : public BuildingListener, public FeatureListener, public UnitListener, public NotificationListener {
public:
    using NotificationListener::onMessage;
    void onMessage(const BuildingAddedMessage&) override { lines.emplace_back("building added"); }
    void onMessage(const BuildingUpdatedMessage&) override { lines.emplace_back("building updated"); }
    void onMessage(const BuildingRemovedMessage&) override { lines.emplace_back("building removed"); }
    void onMessage(const BuildingConstructedMessage&) override { lines.emplace_back("building constructed"); }
    void onMessage(const FeatureAddedMessage&) override { lines.emplace_back("feature added"); }
    void onMessage(const FeatureConstructedMessage&) override { lines.emplace_back("feature constructed"); }
    void onMessage(const UnitAddedMessage&) override { lines.emplace_back("unit added"); }
    void onMessage(const UnitProducedMessage&) override { lines.emplace_back("unit produced"); }
    void onMessage(const NotificationOccuredMessage<ProductionCompletedNotification>& message) override
    {
        lines.push_back("completed " + message.getNotification().getProductionName());
    }
    std::vector<std::string> lines;
};

// A Compact city on a map of 8 x 8 tiles: the city tile (3, 3) and the grassland tile (4, 3)
// with three building slots. Groups produce 10 a turn.
class ProductionActionsTest : public testing::Test {
protected:
    ProductionActionsTest() : world(makeWorld(data)), map(getWorld(), 8, 8)
    {
        player = &map.addPlayer("Alpha");
        enemy = &map.addPlayer("Beta");
        // The difficulty whose units start at level 0.
        player->setDifficulty(1);
        map.addFeature(4, 3, "Grassland");
        map.finish();
        getWorld().getWorldParameters().setTurn(2);
        player->getResources().setOre(200.0, false);
        player->getResources().setInfluence(200.0, false);
        city = getWorld().getCityManager().add(std::make_unique<City>(*player, map.tile(3, 3)));
        city->found();
        city->acquireTile(map.tile(4, 3));
        city->acquireTile(map.tile(2, 3));
        for (BuildingGroup* group : city->getBuildingGroups()) {
            setProductionPerTurn(*group, 10.0);
        }
        getWorld().getBuildingManager().getListeners().add(log);
        getWorld().getFeatureManager().getListeners().add(log);
        getWorld().getUnitManager().getListeners().add(log);
        getWorld().getNotificationManager().getListeners().add(log);
    }
    ~ProductionActionsTest() override
    {
        getWorld().getBuildingManager().getListeners().remove(log);
        getWorld().getFeatureManager().getListeners().remove(log);
        getWorld().getUnitManager().getListeners().remove(log);
        getWorld().getNotificationManager().getListeners().remove(log);
    }

    // A unit type of the player's faction that costs more per copy and is limited to three.
    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
    {
        directory.write("Units/Alpha/Champion.xml", R"(<unit>
	<modifiers><modifier><effects><movementMax base="3"/><hitpointsMax base="8"/><oreCost base="30"/><productionCost base="20"/><duplicateTypeCost add="10"/><typeLimit base="3"/><levelMax base="5"/></effects></modifier></modifiers>
	<strategyModifiers><modifier><effects><increaseInfantryScore add="1"/></effects></modifier></strategyModifiers>
	<actions><move/></actions>
</unit>)");
        directory.write("Factions/Morvrins.xml", R"(<faction biomass="1" food="1" influence="1"/>)");
        directory.write("Units/Morvrins/Grub.xml", R"(<unit>
	<modifiers><modifier><effects><movementMax base="2"/><hitpointsMax base="6"/><biomassCost base="20"/><productionCost base="40"/><levelMax base="5"/></effects></modifier></modifiers>
</unit>)");
        directory.write("Units/Alpha/Captain.xml", R"(<unit>
	<modifiers><modifier><effects><movementMax base="3"/><hitpointsMax base="8"/><productionCost base="20"/><levelMax base="10"/></effects></modifier></modifiers>
	<actions><move/></actions>
	<traits><trait name="Hero"/></traits>
</unit>)");
        return TestMap::makeWorld(directory);
    }

    World& getWorld() const { return world->get(); }
    Tile& tile(int column, int row) const { return map.tile(column, row); }

    static void setProductionPerTurn(BuildingGroup& group, double value)
    {
        resource::get<resource::ProductionPerTurn>(resource::block<resource::Resources>(group.getResources())) = value;
    }

    BuildingGroup& group(const std::string& type) const
    {
        for (BuildingGroup* candidate : city->getBuildingGroups()) {
            if (candidate->getType().getName() == type) {
                return *candidate;
            }
        }
        throw std::runtime_error("no group " + type);
    }
    BuildingGroup& construction() const { return group("Alpha/Construction"); }
    BuildingGroup& headquarters() const { return group("Alpha/Headquarters"); }

    template <typename T>
    static T& find(const Actor& actor, const std::string& name)
    {
        Action* action = actor.getActions().find(name);
        if (action == nullptr) {
            throw std::runtime_error("no action " + name);
        }
        return dynamic_cast<T&>(*action);
    }

    // An action of the factory's given to the actor as its type would give it.
    template <typename T>
    T& give(Actor& actor, const std::string& xml) const
    {
        const auto tree = brennix::test::parseXML(xml);
        std::unique_ptr<Action> made = getWorld().getActionFactory().create(*tree.begin());
        T& action = dynamic_cast<T&>(*made);
        action.setActor(&actor);
        actor.getActions().add(std::move(made));
        return action;
    }

    std::vector<Unit*> ofType(const UnitType& type) const
    {
        std::vector<Unit*> units;
        for (Unit* unit : player->getUnits()) {
            if (unit->findType() == &type) {
                units.push_back(unit);
            }
        }
        return units;
    }

    // Gives the order and lets the group begin it.
    const Order& order(BuildingGroup& group, Action& action, Tile* target) const
    {
        group.enqueueOrder(Order(action, target));
        group.updateOrder(0.0);
        return group.getCurrentOrder();
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
    City* city = nullptr;
    Log log;
};

} // namespace

TEST_F(ProductionActionsTest, KeysMakeTheirKindsNamedByWhatTheyMake)
{
    const auto make = [this](const std::string& xml) {
        const auto tree = brennix::test::parseXML(xml);
        return getWorld().getActionFactory().create(*tree.begin());
    };
    const struct {
        const char* xml;
        const std::type_info& type;
        const char* name;
    } cases[] = {
        {"<constructBuilding building=\"Alpha/Farm\"/>", typeid(GenericAction<ConstructBuilding>), "ConstructBuilding/Alpha/Farm"},
        {"<constructFeature feature=\"ZuboidFungus\" duration=\"4\"/>", typeid(GenericAction<ConstructFeature>),
         "ConstructFeature/ZuboidFungus"},
        {"<constructPlayerAction action=\"Skip\"/>", typeid(GenericAction<ConstructPlayerAction>), "ConstructPlayerAction/Skip"},
        {"<produceUnit unit=\"Alpha/Trooper\"/>", typeid(GenericAction<ProduceUnit>), "ProduceUnit/Alpha/Trooper"},
        {"<constructFortification unit=\"Alpha/Bastion\"/>", typeid(GenericAction<ConstructFortification>),
         "ConstructFortification/Alpha/Bastion"},
        {"<rushProduction/>", typeid(GenericAction<RushProduction>), "RushProduction"},
        {"<rapidRise/>", typeid(GenericAction<RapidRise>), "RapidRise"},
        {"<setRallyPoint/>", typeid(GenericAction<SetRallyPoint>), "SetRallyPoint"},
    };
    for (const auto& entry : cases) {
        const std::unique_ptr<Action> action = make(entry.xml);
        EXPECT_EQ(typeid(*action), entry.type) << entry.xml;
        EXPECT_EQ(action->getData().getName(), entry.name) << entry.xml;
    }
    // A production without the thing it makes is a broken definition.
    for (const std::string xml : {"<constructBuilding/>", "<constructFeature/>", "<produceUnit/>"}) {
        const std::string message = ferun::test::messageOf([&] { make(xml); });
        EXPECT_NE(message.find("Assertion \"data->"), std::string::npos) << message;
    }

    // The project's groups carry them, named after what they make.
    const auto& farm = find<ConstructBuilding>(construction(), "ConstructBuilding/Alpha/Farm");
    EXPECT_EQ(farm.getName(), "Build Farm");
    // A pattern from the data that does not format is shown as it is.
    world->getApplication().getLanguage().set("Actions/ConstructBuilding", "Build %2% of %1");
    EXPECT_EQ(farm.getName(), "Build %2% of %1");
    world->getApplication().getLanguage().set("Actions/ConstructBuilding", "Build %1%");
    EXPECT_EQ(find<ProduceUnit>(headquarters(), "ProduceUnit/Alpha/Trooper").getName(), "Train Trooper");
    EXPECT_NE(headquarters().getActions().getRushProduction(), nullptr);
    Unit& hq = city->getHeadquartersUnit();
    hq.setTypeAndPlayer(hq.getType(), *player);
    EXPECT_NE(hq.getActions().getSetRallyPoint(), nullptr);
    EXPECT_FALSE(headquarters().getActions().getRushProduction()->isVisible());
}

TEST_F(ProductionActionsTest, ABuildingStandsUnfinishedFromItsStartAndIsCompletedInOrder)
{
    BuildingGroup& group = construction();
    auto& generator = find<ConstructBuilding>(group, "ConstructBuilding/Alpha/Generator");
    const double cost = generator.getBuildingType().getProductionCost(ModifierParameters(*player));
    ASSERT_GT(cost, 20.0);
    const double ore = player->getResources().getOre();
    const std::uint32_t slotsUsed = tile(4, 3).getUsedBuildingSlots();

    ASSERT_TRUE(generator.isValid(&tile(4, 3)));
    order(group, generator, &tile(4, 3));
    EXPECT_LT(player->getResources().getOre(), ore);
    Building* building = group.getBuildingUnderConstruction();
    ASSERT_NE(building, nullptr);
    EXPECT_FALSE(building->isConstructed());
    EXPECT_EQ(getWorld().getBuildingManager().find(building->getID()), building);
    EXPECT_EQ(tile(4, 3).getUsedBuildingSlots(), slotsUsed + 1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"building added"});
    // The order under way holds its own tile's slots.
    EXPECT_TRUE(generator.isValid(&tile(4, 3)));

    // The headquarters is damaged; the new building mends a sixth of its cost.
    Unit& hq = city->getHeadquartersUnit();
    hq.setHitpoints(5.0);
    log.lines.clear();
    const auto turns = static_cast<int>(std::ceil(cost / 10.0));
    for (int turn = 1; turn < turns; ++turn) {
        group.processTurn();
        EXPECT_FALSE(building->isConstructed());
    }
    group.processTurn();
    EXPECT_TRUE(building->isConstructed());
    EXPECT_EQ(building->getGroup()->getType().getName(), "Alpha/Generator");
    EXPECT_EQ(group.getBuildingUnderConstruction(), nullptr);
    EXPECT_TRUE(group.getCurrentOrder().action->isIdle());
    EXPECT_DOUBLE_EQ(group.getProgress(), turns * 10.0 - cost);
    const double scale = getWorld().getWorldParameters().getPaceModifier() *
                         getWorld().getWorldParameters().getResourceCostModifier();
    EXPECT_NEAR(hq.getHitpoints(), 5.0 + cost / scale / 6.0, 1e-9);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"completed Generator", "building updated", "building constructed"}));
}

TEST_F(ProductionActionsTest, CancellingRemovesTheUnfinishedBuildingAndRefunds)
{
    BuildingGroup& group = construction();
    auto& wall = find<ConstructBuilding>(group, "ConstructBuilding/Alpha/Wall");
    const double ore = player->getResources().getOre();
    const std::uint32_t used = tile(4, 3).getUsedBuildingSlots();
    const Order& current = order(group, wall, &tile(4, 3));
    Building* building = group.getBuildingUnderConstruction();
    ASSERT_NE(building, nullptr);
    const std::uint32_t id = building->getID();

    group.cancelOrder(current.id);
    EXPECT_EQ(group.getBuildingUnderConstruction(), nullptr);
    EXPECT_EQ(getWorld().getBuildingManager().find(id), nullptr);
    EXPECT_EQ(tile(4, 3).getUsedBuildingSlots(), used);
    EXPECT_DOUBLE_EQ(player->getResources().getOre(), ore);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"building added", "building removed"}));
    EXPECT_TRUE(group.getOrders().empty());
}

TEST_F(ProductionActionsTest, TilesAreValidByCitySlotsAndHostileUnits)
{
    BuildingGroup& group = construction();
    auto& farm = find<ConstructBuilding>(group, "ConstructBuilding/Alpha/Farm");
    // The city tile's slots are taken by the founding buildings; (2, 3) has none; (5, 3) is
    // not the city's.
    EXPECT_FALSE(farm.isValid(&tile(2, 3)));
    EXPECT_FALSE(farm.isValid(&tile(5, 3)));
    EXPECT_TRUE(farm.isValid(&tile(4, 3)));
    const std::string message = ferun::test::messageOf([&] { static_cast<void>(farm.isValid(nullptr)); });
    EXPECT_NE(message.find("Assertion \"targetTile\" failed."), std::string::npos) << message;

    Unit& intruder = map.addUnit(4, 3, *enemy, "Alpha/Trooper");
    EXPECT_FALSE(farm.isValid(&tile(4, 3)));
    static_cast<void>(intruder);
}

TEST_F(ProductionActionsTest, AHostileUnitOnTheTargetStopsProductionForTheTurn)
{
    BuildingGroup& group = construction();
    auto& farm = find<ConstructBuilding>(group, "ConstructBuilding/Alpha/Farm");
    order(group, farm, &tile(4, 3));
    group.processTurn();
    EXPECT_DOUBLE_EQ(group.getProgress(), 10.0);

    map.addUnit(4, 3, *enemy, "Alpha/Trooper");
    group.setProgress(10.0);
    farm.advanceProduction();
    EXPECT_DOUBLE_EQ(group.getProgress(), 10.0);

    // A player's own unit does not stop it.
    tile(4, 3).setUnit(nullptr);
    map.addUnit(4, 3, *player, "Alpha/Trooper");
    farm.advanceProduction();
    EXPECT_DOUBLE_EQ(group.getProgress(), 20.0);
}

TEST_F(ProductionActionsTest, TurnsLeftCountCarriedProgressOnlyForTheNextOrder)
{
    BuildingGroup& group = construction();
    auto& generator = find<ConstructBuilding>(group, "ConstructBuilding/Alpha/Generator");
    const ModifierParameters parameters(*player);
    const double cost = generator.getProductionCost(parameters);
    const struct {
        double perTurn;
        double progress;
        bool queued;
        int turns;
    } cases[] = {
        {10.0, 7.0, false, static_cast<int>(std::ceil((cost - 7.0) / 10.0))},
        {10.0, cost + 5.0, false, 1},
        {0.0, 0.0, false, 99},
        {10.0, 7.0, true, static_cast<int>(std::ceil(cost / 10.0))},
    };
    for (const auto& entry : cases) {
        setProductionPerTurn(group, entry.perTurn);
        if (entry.queued && group.getOrders().empty()) {
            group.enqueueOrder(Order(generator, &tile(4, 3)));
        }
        group.setProgress(entry.progress);
        EXPECT_EQ(generator.getProductionTurns(parameters), entry.turns) << entry.perTurn << " " << entry.progress;
    }
}

TEST_F(ProductionActionsTest, AFeatureIsPlacedAndAnnouncedAroundTheNotification)
{
    BuildingGroup& group = construction();
    auto& fungus = find<ConstructFeature>(group, "ConstructFeature/ZuboidFungus");
    EXPECT_TRUE(fungus.isValid(&tile(4, 3)));
    EXPECT_FALSE(fungus.isValid(&tile(6, 6)));
    order(group, fungus, &tile(4, 3));
    group.setProgress(1000.0);
    group.processTurn();
    const Feature* placed = tile(4, 3).getFeature(fungus.getFeatureType());
    ASSERT_NE(placed, nullptr);
    EXPECT_DOUBLE_EQ(placed->getDuration(), 10.0);
    EXPECT_EQ(placed->getPlayer(), player);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"feature added", "completed " + fungus.getBuildable().getName(),
                                                  "feature constructed"}));
    EXPECT_TRUE(group.getCurrentOrder().action->isIdle());
    EXPECT_FALSE(fungus.isValid(&tile(4, 3)));

    // Fungus is worth the food weight beside a building that yields food, else a little.
    player->getStrategy().setWeight(10, 0.7);
    EXPECT_DOUBLE_EQ(fungus.getScore(&tile(2, 3)), 0.0);
    EXPECT_DOUBLE_EQ(fungus.getScore(&tile(4, 3)), 0.1);
}

TEST_F(ProductionActionsTest, APlayerActionGainsOneChargeAndAMissingOneIsNeverOffered)
{
    BuildingGroup& group = construction();
    auto& missing = give<ConstructPlayerAction>(group, "<constructPlayerAction action=\"Nothing\"/>");
    EXPECT_FALSE(missing.isAvailable());
    EXPECT_FALSE(missing.isValid(nullptr));

    auto& target = give<GenericAction<Skip>>(*player, "<skip charges=\"0\"/>");
    ASSERT_EQ(target.getCharges(), 0);
    auto& charge = give<ConstructPlayerAction>(group, "<constructPlayerAction action=\"Skip\"/>");
    EXPECT_TRUE(charge.isValid(nullptr));
    EXPECT_EQ(charge.getBuildable().getName(), target.getName());
    group.setOrder(Order(charge, nullptr));
    charge.end();
    EXPECT_EQ(target.getCharges(), 1);
    EXPECT_TRUE(group.getCurrentOrder().action->isIdle());
}

TEST_F(ProductionActionsTest, AProducedUnitMarchesToTheRallyPoint)
{
    BuildingGroup& group = headquarters();
    auto& trooper = find<ProduceUnit>(group, "ProduceUnit/Alpha/Trooper");
    city->setRallyPoint(&tile(6, 5));
    const double ore = player->getResources().getOre();
    order(group, trooper, nullptr);
    EXPECT_DOUBLE_EQ(player->getResources().getOre(), ore - trooper.getUnitType().getOreCost(ModifierParameters(*player)));
    group.setProgress(1000.0);
    log.lines.clear();
    group.processTurn();
    ASSERT_EQ(log.lines, (std::vector<std::string>{"unit added", "completed Trooper", "unit produced"}));
    Unit* produced = nullptr;
    for (Unit* unit : player->getUnits()) {
        if (unit->findType() == &trooper.getUnitType()) {
            produced = unit;
        }
    }
    ASSERT_NE(produced, nullptr);
    EXPECT_EQ(produced->getCity(), city);
    EXPECT_EQ(produced->getLevel(), 0);
    EXPECT_EQ(produced->getCurrentOrder().action, produced->getActions().getMove());
    ASSERT_NE(produced->getCurrentOrder().target, nullptr);
    EXPECT_LE(produced->getCurrentOrder().target->getDistance(tile(6, 5)), 1u);
    EXPECT_TRUE(group.getCurrentOrder().action->isIdle());
}

TEST_F(ProductionActionsTest, ProducedUnitsStartAtTheDifficultysLevelAndHeroesCatchUpWithTheGame)
{
    const auto produce = [this](const std::string& type) -> Unit& {
        BuildingGroup& group = headquarters();
        auto& production = give<ProduceUnit>(group, "<produceUnit unit=\"" + type + "\"/>");
        order(group, production, nullptr);
        group.setProgress(1000.0);
        group.processTurn();
        const std::vector<Unit*> units = ofType(production.getUnitType());
        if (units.empty()) {
            throw std::runtime_error("nothing produced");
        }
        return *units.back();
    };
    // The difficulty whose level modifier is 1.
    player->setDifficulty(2);
    Unit& champion = produce("Alpha/Champion");
    EXPECT_EQ(champion.getLevel(), 1);
    EXPECT_DOUBLE_EQ(champion.getExperience(), Unit::getExperienceForLevel(1.0));
    EXPECT_DOUBLE_EQ(champion.getHitpoints(), champion.getHitpointsMax());
    EXPECT_DOUBLE_EQ(champion.getMorale(), champion.getMoraleMax());

    // A hero trained at turn 60 at a pace of 1 gains (60 - 20) / 20 levels more.
    player->setDifficulty(1);
    getWorld().getWorldParameters().setTurn(60);
    const double w = getWorld().getWorldParameters().getPaceModifier() * 20.0;
    Unit& captain = produce("Alpha/Captain");
    ASSERT_TRUE(captain.isHero());
    EXPECT_DOUBLE_EQ(captain.getExperience(), Unit::getExperienceForLevel(std::max(60.0 - w, 0.0) / w));
}

TEST_F(ProductionActionsTest, AFinishedUnitWaitsForAFreeTileStillGainingProduction)
{
    BuildingGroup& group = headquarters();
    auto& trooper = find<ProduceUnit>(group, "ProduceUnit/Alpha/Trooper");
    city->setRallyPoint(&tile(6, 6));
    // Every tile a new unit could reach this turn around the rally point is taken.
    for (Tile* taken : tile(6, 6).getTilesInRangeWithSelf(3, -1)) {
        if (taken->getUnit() == nullptr) {
            map.addUnit(static_cast<int>(taken->getID() % 8), static_cast<int>(taken->getID() / 8), *player, "Alpha/Trooper");
        }
    }
    const std::size_t before = player->getUnits().size();
    order(group, trooper, nullptr);
    group.setProgress(1000.0);
    EXPECT_FALSE(trooper.canEnd());
    group.processTurn();
    EXPECT_EQ(player->getUnits().size(), before);
    EXPECT_EQ(group.getCurrentOrder().action, &trooper);
    EXPECT_DOUBLE_EQ(group.getProgress(), 1010.0);
}

TEST_F(ProductionActionsTest, CopiesOfATypeCostMoreAndItsLimitRefusesOrders)
{
    BuildingGroup& group = headquarters();
    auto& champion = give<ProduceUnit>(group, "<produceUnit unit=\"Alpha/Champion\"/>");
    const ModifierParameters parameters(champion);
    const double base = champion.getUnitType().getOreCost(parameters);
    ASSERT_GT(base, 0.0);
    EXPECT_DOUBLE_EQ(champion.getOreCost(parameters), base);
    // Costs the type does not have stay 0.
    EXPECT_DOUBLE_EQ(champion.getEnergyCost(parameters), 0.0);

    map.addUnit(5, 5, *player, "Alpha/Champion");
    map.addUnit(6, 5, *player, "Alpha/Champion");
    // Another player's units do not count.
    map.addUnit(6, 6, *enemy, "Alpha/Champion");
    EXPECT_DOUBLE_EQ(champion.getOreCost(parameters), base + 2 * 10.0);
    const double ore = player->getResources().getOre();
    group.enqueueOrder(Order(champion, nullptr));
    // The order being paid for is not counted.
    EXPECT_DOUBLE_EQ(player->getResources().getOre(), ore - (base + 20.0));
    EXPECT_DOUBLE_EQ(champion.getOreCost(parameters), base + 3 * 10.0);

    // Two alive and one queued reach the limit of three: the next order is refused.
    EXPECT_TRUE(champion.isLimitReached());
    group.enqueueOrder(Order(champion, nullptr));
    EXPECT_EQ(group.getOrders().size(), 1u);
    EXPECT_DOUBLE_EQ(player->getResources().getOre(), ore - (base + 20.0));

    // Cancelling gives back what was paid.
    group.cancelOrder(group.getOrders().front().id);
    EXPECT_DOUBLE_EQ(player->getResources().getOre(), ore);
    EXPECT_FALSE(champion.isLimitReached());
    // A type without a limit never refuses.
    EXPECT_FALSE(find<ProduceUnit>(group, "ProduceUnit/Alpha/Trooper").isLimitReached());
}

TEST_F(ProductionActionsTest, RushingPaysFourInfluencePerMissingPointAndFinishesNextTurn)
{
    BuildingGroup& group = headquarters();
    auto& rush = dynamic_cast<RushProduction&>(*group.getActions().getRushProduction());
    const ModifierParameters parameters(rush);
    EXPECT_DOUBLE_EQ(rush.getInfluenceCost(parameters), 0.0);

    auto& trooper = find<ProduceUnit>(group, "ProduceUnit/Alpha/Trooper");
    order(group, trooper, nullptr);
    const double needed = trooper.getProductionCost(trooper.getModifierParameters());
    group.setProgress(needed - 15.0);
    EXPECT_DOUBLE_EQ(rush.getInfluenceCost(parameters), 60.0);
    ASSERT_TRUE(rush.isValid(&tile(3, 3)));
    const double influence = player->getResources().getInfluence();
    // The city list's button gives no tile: the rush needs none.
    group.executeOrder(Order(rush, nullptr));
    EXPECT_DOUBLE_EQ(player->getResources().getInfluence(), influence - 60.0);
    EXPECT_DOUBLE_EQ(group.getProgress(), needed);
    // With nothing missing there is nothing to rush.
    EXPECT_FALSE(rush.isValid(&tile(3, 3)));
    group.processTurn();
    EXPECT_EQ(ofType(trooper.getUnitType()).size(), 1u);
    EXPECT_DOUBLE_EQ(group.getProgress(), 10.0);
}

TEST_F(ProductionActionsTest, TheRallyPointIsAnyExploredTile)
{
    Unit& hq = city->getHeadquartersUnit();
    hq.setTypeAndPlayer(hq.getType(), *player);
    auto* found = dynamic_cast<SetRallyPoint*>(hq.getActions().getSetRallyPoint());
    ASSERT_NE(found, nullptr);
    SetRallyPoint& rally = *found;
    EXPECT_FALSE(rally.isAvailable());
    EXPECT_TRUE(rally.isValid(&tile(7, 7)));
    player->setExplored(tile(0, 7), false);
    EXPECT_FALSE(rally.isValid(&tile(0, 7)));

    const double actionPoints = hq.getActionPoints();
    hq.setOrder(Order(rally, &tile(7, 7)));
    hq.updateOrder(0.01);
    EXPECT_EQ(city->getRallyPoint(), &tile(7, 7));
    EXPECT_TRUE(hq.getCurrentOrder().action->isIdle());
    EXPECT_DOUBLE_EQ(hq.getActionPoints(), actionPoints);
}

TEST_F(ProductionActionsTest, TheComputerTrainsWhatItWantsWhenTheCityNeedsNoBuildings)
{
    BuildingGroup& group = headquarters();
    auto& champion = give<ProduceUnit>(group, "<produceUnit unit=\"Alpha/Champion\"/>");
    ai::PlayerStrategy& strategy = player->getStrategy();
    // A player that wants no resources, in a city that wants no loyalty of its own: the city's
    // strategy, which answers the player's weights for the rest, scores its trainings.
    for (const std::size_t number : {4, 9, 10, 16, 17, 18, 22, 23}) {
        strategy.setWeight(number, 0.0);
    }
    city->getStrategy().setWeight(ai::CityStrategy::loyaltyNumber, 0.0);
    // The infantry weight times the type's infantry value of 1.
    strategy.setWeight(13, 0.5);
    EXPECT_DOUBLE_EQ(champion.getScore(nullptr), 0.5);
    strategy.setWeight(13, 0.2);
    EXPECT_DOUBLE_EQ(champion.getScore(nullptr), 0.0);
    strategy.setWeight(13, 0.5);
    // A city that still has room to build, while the player wants resources, builds instead.
    strategy.setWeight(10, 0.5);
    EXPECT_DOUBLE_EQ(champion.getScore(nullptr), 0.0);
    strategy.setWeight(10, 0.0);

    // A type the player already has many of is wanted less.
    map.addUnit(5, 5, *player, "Alpha/Champion");
    strategy.rebuildUnitTypeFactors(*player);
    EXPECT_DOUBLE_EQ(champion.getScore(nullptr), 0.5 * 0.95);
}

TEST_F(ProductionActionsTest, UnitTypeFactorsFavourTheRarestTypeByProductionWeight)
{
    // The bastion's production weight of 0.5 makes each count twice.
    for (int column = 0; column < 3; ++column) {
        map.addUnit(column, 6, *player, "Alpha/Trooper");
    }
    map.addUnit(5, 6, *player, "Alpha/Bastion");
    map.addUnit(6, 6, *enemy, "Alpha/Flyer");
    ai::PlayerStrategy& strategy = player->getStrategy();
    strategy.rebuildUnitTypeFactors(*player);
    const double trooperWeight = getWorld().getUnitTypeManager().get("Alpha/Trooper").getProductionWeight();
    const double bastionWeight = getWorld().getUnitTypeManager().get("Alpha/Bastion").getProductionWeight();
    const double trooperCount = 3.0 / trooperWeight;
    const double bastionCount = 1.0 / bastionWeight;
    // The city's headquarters unit counts as well.
    const double headquartersCount =
        1.0 / getWorld().getUnitTypeManager().get("Alpha/Headquarters").getProductionWeight();
    const double least = std::min({trooperCount, bastionCount, headquartersCount});
    EXPECT_EQ(strategy.getUnitTypeFactors().size(), 3u);
    EXPECT_DOUBLE_EQ(strategy.getUnitTypeFactor("Alpha/Trooper"), std::pow(0.95, trooperCount - least + 1.0));
    EXPECT_DOUBLE_EQ(strategy.getUnitTypeFactor("Alpha/Bastion"), std::pow(0.95, bastionCount - least + 1.0));
    // Another player's units and types without units have no entry.
    EXPECT_DOUBLE_EQ(strategy.getUnitTypeFactor("Alpha/Flyer"), 1.0);
    EXPECT_EQ(strategy.getUnitTypeFactors().count("Alpha/Flyer"), 0u);

    strategy.rebuildUnitTypeFactors(*enemy);
    EXPECT_EQ(strategy.getUnitTypeFactors().size(), 1u);
    EXPECT_DOUBLE_EQ(strategy.getUnitTypeFactor("Alpha/Flyer"), 0.95);
}

TEST_F(ProductionActionsTest, ReclaimingAUnitReturnsItsBiomassAndHalfItsProductionByLevel)
{
    BuildingGroup& group = construction();
    auto& reclaim = give<ReclaimUnit>(group, R"(<reclaimUnit>
        <modifiers><modifier><effects><influenceCost base="5"/></effects></modifier></modifiers>
    </reclaimUnit>)");
    EXPECT_EQ(group.getActions().getReclaimUnit(), &reclaim);
    EXPECT_FALSE(reclaim.isAvailable());
    Unit& grub = map.addUnit(4, 3, *player, "Morvrins/Grub");
    grub.setTypeAndPlayer(grub.getType(), *player);
    grub.setExperience(Unit::getExperienceForLevel(3.0), nullptr);
    ASSERT_EQ(grub.getLevel(), 3);
    const ModifierParameters parameters(reclaim);
    const double biomass = grub.getType().getBiomassCost(parameters) * 1.3;
    const double production = grub.getType().getProductionCost(ModifierParameters(grub)) * 0.5 * 1.3;
    EXPECT_DOUBLE_EQ(reclaim.getBiomassRegained(grub), biomass);
    EXPECT_DOUBLE_EQ(reclaim.getProductionRegained(grub), production);
    const std::string label = reclaim.getTargetLabel(tile(4, 3));
    EXPECT_NE(label.find(" " + std::to_string(static_cast<int>(std::round(biomass))) + "<br/>"), std::string::npos) << label;
    // The map's yield overlay shows it over the tile, asked through the action base.
    const Action& asked = reclaim;
    EXPECT_TRUE(asked.hasTileHint());
    EXPECT_EQ(asked.getTileHint(&tile(4, 3)), label);

    // Not the faction's, not on the city, another player's, or too dear: refused.
    Unit& trooper = map.addUnit(2, 3, *player, "Alpha/Trooper");
    EXPECT_FALSE(reclaim.isValid(&tile(2, 3)));
    EXPECT_FALSE(reclaim.isValid(&tile(5, 5)));
    static_cast<void>(trooper);
    EXPECT_TRUE(reclaim.isValid(&tile(4, 3)));
    const double price = reclaim.getInfluenceCost(parameters);
    player->getResources().setInfluence(price - 1.0, false);
    EXPECT_FALSE(reclaim.isValid(&tile(4, 3)));
    player->getResources().setInfluence(price + 10.0, false);

    const double stock = player->getResources().getBiomass();
    group.setProgress(2.0);
    group.executeOrder(Order(reclaim, &tile(4, 3)));
    // The Compact keep no biomass stock; a biomass faction's grows.
    EXPECT_DOUBLE_EQ(player->getResources().getBiomass(), player->findFaction()->usesBiomass() ? stock + biomass : stock);
    EXPECT_DOUBLE_EQ(player->getResources().getInfluence(), 10.0);
    EXPECT_DOUBLE_EQ(group.getProgress(), 2.0 + production);
    EXPECT_EQ(grub.getCurrentOrder().action, grub.getActions().getDisappear());
}

TEST_F(ProductionActionsTest, HintsShowWhatWouldBeMadeWithoutMakingIt)
{
    Unit& bastion = map.addUnit(6, 6, *player, "Alpha/Bastion");
    const std::size_t units = getWorld().getUnitManager().getEntities().size();
    const std::size_t buildings = getWorld().getBuildingManager().getEntities().size();
    const std::size_t features = getWorld().getFeatureManager().getEntities().size();
    const struct {
        const Action& action;
        const char* name;
    } cases[] = {
        {find<ConstructBuilding>(construction(), "ConstructBuilding/Alpha/Farm"), "Farm"},
        {find<ConstructFeature>(construction(), "ConstructFeature/ZuboidFungus"), "Fungus"},
        {find<ProduceUnit>(headquarters(), "ProduceUnit/Alpha/Trooper"), "Trooper"},
        {give<SpawnUnits>(bastion, "<spawnUnits unit=\"Alpha/Trooper\"/>"), "Trooper"},
        {give<DeployUnit>(*player, "<deployUnit unit=\"Alpha/Bastion\"><beginTargets><target/></beginTargets></deployUnit>"),
         "Bastion"},
    };
    for (const auto& entry : cases) {
        const std::string hint = entry.action.getHint(HintParameters(entry.action, "Not now."));
        EXPECT_EQ(hint.rfind(entry.name, 0), 0u) << hint;
        EXPECT_NE(hint.find("Not now."), std::string::npos) << hint;
        // The order's cost, not the thing's (a hint ending in it loses its closing tag).
        std::string cost = entry.action.getCost();
        cost = cost.substr(0, cost.rfind("<hint/>"));
        EXPECT_NE(hint.find(cost), std::string::npos) << hint;
    }
    EXPECT_EQ(getWorld().getUnitManager().getEntities().size(), units);
    EXPECT_EQ(getWorld().getBuildingManager().getEntities().size(), buildings);
    EXPECT_EQ(getWorld().getFeatureManager().getEntities().size(), features);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}
