#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerRelations.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Condition/UnitConditions.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <type_traits>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;
using ferun::test::endsWith;
using ferun::test::messageOf;

namespace {

// The map types and, beside them, a feature that carries a trait and a building type.
std::unique_ptr<TestWorld> makeConditionsWorld(const DataDirectory& data)
{
    data.write("Features/Shrine.xml", R"(<feature category="HolySite">
	<traits><trait name="Fortification"/></traits>
</feature>)");
    data.write("Units/Sentry.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="9"/><levelMax add="2"/></effects></modifier></modifiers>
	<actions><idle/><sleep/></actions>
</unit>)");
    data.write("Buildings/Testers/Granary.xml", R"(<building>
	<modifiers><modifier><effects><food add="2"/><influence add="1"/></effects></modifier></modifiers>
	<traits><trait name="Headquarters"/></traits>
</building>)");
    return TestMap::makeWorld(data);
}

class ConditionsTest : public testing::Test {
protected:
    ConditionsTest() : world(makeConditionsWorld(data)), map(world->get(), 12, 10) {}

    World& getWorld() const { return world->get(); }

    // The tree the XML's root element holds, read as a definition reads it.
    std::unique_ptr<Conditions> read(const std::string& xml) const
    {
        const auto tree = brennix::test::parseXML(xml);
        auto conditions = std::make_unique<Conditions>(getWorld());
        conditions->deserialize(*tree.begin());
        return conditions;
    }

    bool test(const std::string& xml, const ConditionParameters& parameters, const Player* asking) const
    {
        return read(xml)->matches(parameters, asking);
    }

    City& addCity(Player& owner, int column, int row) const
    {
        City& city = *getWorld().getCityManager().add(std::make_unique<City>(getWorld(), &owner));
        city.setTile(&map.tile(column, row));
        map.tile(column, row).setCity(&city);
        return city;
    }

    // A granary; with a slot count, a stand-in without a type that takes the slots set for it
    // (a typed building takes the slots its modifiers give).
    Building& addBuilding(Player& owner, int column, int row, std::optional<std::uint32_t> slots = {}) const
    {
        Building& building = *getWorld().getBuildingManager().add(std::make_unique<Building>(getWorld(), &owner));
        if (slots) {
            building.setSlotsRequired(*slots);
        } else {
            building.setType(&getWorld().getBuildingTypeManager().get("Testers/Granary"));
        }
        building.setTile(&map.tile(column, row));
        map.tile(column, row).addBuilding(building);
        return building;
    }

    Weapon& arm(Unit& unit, const std::string& type = "Rifle") const
    {
        Weapon& weapon = unit.addWeapon(std::make_unique<Weapon>(getWorld().getWeaponTypeManager().get(type), 1));
        return weapon;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream stream(path);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

} // namespace

// Every reading error has a snippet beside the tests: the group or leaf that refuses a key names
// it with its own text, and the group it sits in keeps nothing of it.
TEST_F(ConditionsTest, MalformedSnippetsFailWithTheirOwnTexts)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(brennix::test::getTestDataDirectory() / "Conditions")) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 20U);
    for (const std::filesystem::path& file : files) {
        const auto tree = brennix::test::parseXML(readFile(file));
        const boost::property_tree::ptree& snippet = tree.get_child("case");
        const std::string expected = snippet.get<std::string>("<xmlattr>.expect");
        const auto& element = *snippet.find("conditions");
        Conditions conditions(getWorld());
        const std::string message = messageOf([&] { conditions.deserialize(element); });
        EXPECT_TRUE(endsWith(message, expected)) << file.filename() << ": " << message;
        EXPECT_TRUE(conditions.getChildren().empty()) << file.filename();
    }
}

TEST_F(ConditionsTest, CountsAndRangesRefuseNegativeAndNonNumericText)
{
    for (const std::string xml : {"<c><unit><unitsInRange count=\"-1\"/></unit></c>",
                                  "<c><unit><unitsInRange range=\"-2\"/></unit></c>",
                                  "<c><unit><enemyMajorityInRange range=\"-1\"/></unit></c>",
                                  "<c><unit><unitsInRange count=\"two\"/></unit></c>",
                                  "<c><unit><hitpointsFraction less=\"half\"/></unit></c>"}) {
        EXPECT_NE(ferun::test::anyMessageOf([&] { read(xml); }), "(no exception)") << xml;
    }
    const auto tree = brennix::test::parseXML("<c><unit><unitsInRange count=\" 3 \" range=\"+2\"/></unit></c>");
    Conditions conditions(getWorld());
    conditions.deserialize(*tree.begin());
    const auto& unit = static_cast<const UnitConditions&>(*conditions.getChildren().at(0));
    const auto& inRange = static_cast<const UnitsInRangeCondition&>(*unit.getChildren().at(0));
    EXPECT_EQ(inRange.getCount(), 3U);
    EXPECT_EQ(inRange.getRange(), 2U);
}

// Empty groups, match modes and the conversions of each group kind, asked about every subject.
TEST_F(ConditionsTest, GroupsCombineTheirChildrenAndConvertSubjects)
{
    Player& player = map.addPlayer("Testers");
    Unit& unit = map.addUnit(3, 3, player, "Trooper");
    Weapon& weapon = arm(unit);
    Weapon loose(getWorld().getWeaponTypeManager().get("Rifle"), 1);
    map.finish();

    const PlayerConditionParameters playerSubject(&player);
    const TileConditionParameters tileWithUnit(map.tile(3, 3));
    const TileConditionParameters emptyTile(map.tile(5, 5));
    const UnitConditionParameters unitSubject(unit);
    const WeaponConditionParameters weaponSubject(&weapon);
    const WeaponConditionParameters looseWeapon(&loose);
    const EncounterConditionParameters unarmedEncounter(nullptr, &unit, nullptr);

    struct Case {
        std::string xml;
        const ConditionParameters* subject;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"<c/>", &playerSubject, true},
        {"<c match=\"Any\"/>", &playerSubject, false},
        {"<c match=\"Any\"/>", &UniversalConditionParameters::getInstance(), true},
        {"<c><tile><land/></tile><player/></c>", &unitSubject, true},
        {"<c match=\"Any\"><tile><noUnit/></tile><player match=\"Any\"/></c>", &unitSubject, false},
        // A tile group holds for a player without asking; a player group for a tile without outpost.
        {"<c><tile><noUnit/></tile></c>", &playerSubject, true},
        {"<c><player><notAIControlled/></player></c>", &emptyTile, true},
        {"<c><player match=\"Any\"/></c>", &emptyTile, true},
        // A unit group turns tiles and weapons into their units; none gives false, even when empty.
        {"<c><unit><transport/></unit></c>", &tileWithUnit, false},
        {"<c><unit/></c>", &tileWithUnit, true},
        {"<c><unit/></c>", &emptyTile, false},
        {"<c><unit/></c>", &weaponSubject, true},
        {"<c><unit/></c>", &looseWeapon, false},
        // A weapon group turns a unit into its enabled weapons, an encounter into its weapon.
        {"<c><weapon><type name=\"Rifle\"/></weapon></c>", &unitSubject, true},
        {"<c><weapon><type name=\"Blade\"/></weapon></c>", &unitSubject, false},
        {"<c><weapon/></c>", &unarmedEncounter, false},
        // A tile group turns a unit and a weapon into the tile they stand on.
        {"<c><tile><noUnit/></tile></c>", &unitSubject, false},
        {"<c><tile><land/></tile></c>", &weaponSubject, true},
        // Leaves answer false for subjects they do not know.
        {"<c><tile><land/></tile></c>", &tileWithUnit, true},
        {"<c><building><type name=\"Testers/Granary\"/></building></c>", &unitSubject, false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(test(testCase.xml, *testCase.subject, &player), testCase.expected) << testCase.xml;
    }

    // The unit's parameters made for another tile are asked about that tile.
    UnitConditionParameters elsewhere(unit);
    elsewhere.tile = &map.tile(6, 6);
    EXPECT_TRUE(test("<c><tile><noUnit/></tile></c>", elsewhere, &player));
    const Unit stranded(getWorld(), nullptr, &player);
    EXPECT_TRUE(endsWith(messageOf([&] { test("<c><tile/></c>", UnitConditionParameters(stranded), &player); }),
                         "Assertion \"tile\" failed."));
}

TEST_F(ConditionsTest, ValueConditionsCompareTheMeasureWithTheLastComparison)
{
    Player& player = map.addPlayer("Testers");
    Unit& unit = map.addUnit(3, 3, player, "Trooper");
    map.finish();
    const UnitConditionParameters subject(unit);
    struct Case {
        std::string comparison;
        double actionPoints;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"greater=\"2\" less=\"5\"", 1.0, true}, // the later comparison replaces the earlier
        {"less=\"5\" greater=\"2\"", 1.0, false},
        {"equal=\"0.5\"", 0.5, true},
        {"equal=\"0.5\"", 0.5000001, false},
        {"greater=\"0\"", 0.5, true}, // unrounded
        {"less=\"1e300\"", 0.0, true},
    };
    for (const Case& testCase : cases) {
        unit.setActionPoints(testCase.actionPoints);
        EXPECT_EQ(test("<c><unit><actionPoints " + testCase.comparison + "/></unit></c>", subject, &player),
                  testCase.expected)
            << testCase.comparison << " " << testCase.actionPoints;
    }
    EXPECT_TRUE(endsWith(messageOf([&] { test("<c><unit><actionPoints/></unit></c>", subject, &player); }),
                         "Assertion \"comparisonFunction\" failed."));
}

TEST_F(ConditionsTest, TileLeavesAnswerAboutTheTileAndTheAskingPlayer)
{
    Player& asking = map.addPlayer("Testers");
    Player& mate = map.addPlayer("Testers");
    Player& enemy = map.addPlayer("Testers");
    asking.setTeam(1);
    mate.setTeam(1);
    addCity(asking, 1, 1);
    addCity(mate, 2, 1);
    addCity(enemy, 3, 1);
    map.addFeature(1, 2, "Outpost", &mate);
    map.addFeature(2, 2, "Outpost", &enemy);
    map.addFeature(3, 2, "Forest");
    map.addFeature(4, 2, "Ruin");
    map.addFeature(5, 2, "Deposit");
    map.addFeature(6, 2, "Plain");
    map.setLevel(7, 2, 1);
    map.addUnit(1, 4, mate, "Trooper");
    map.addUnit(2, 4, enemy, "Trooper");
    // Three slots offered; two taken; then four taken (the tile's slots lowered after building).
    map.addFeature(6, 3, "Plain");
    addBuilding(asking, 6, 3, 2);
    map.addFeature(7, 3, "Plain");
    addBuilding(asking, 7, 3, 4);
    map.finish();

    struct Case {
        int column;
        int row;
        std::string leaf;
        bool expected;
        bool withoutAsking;
    };
    const std::vector<Case> cases = {
        {1, 1, "<affiliatedCity/>", true, false},
        {2, 1, "<affiliatedCity/>", false, false}, // an ally's city is not one's own
        {5, 5, "<affiliatedCity/>", false, false},
        {5, 5, "<noEnemyCity/>", true, false},
        {2, 1, "<noEnemyCity/>", true, false},
        {3, 1, "<noEnemyCity/>", false, false},
        {1, 2, "<noEnemyPlayer/>", true, false},
        {2, 2, "<noEnemyPlayer/>", false, false},
        {5, 5, "<noEnemyPlayer/>", true, false},
        {5, 5, "<noEnemyUnit/>", true, true},
        {1, 4, "<noEnemyUnit/>", true, false},
        {2, 4, "<noEnemyUnit/>", false, false},
        {2, 4, "<noUnit/>", false, false},
        {5, 5, "<noUnit/>", true, true},
        {3, 2, "<feature name=\"Forest\"/>", true, true},
        {3, 2, "<noFeature name=\"Forest\"/>", false, false},
        {5, 5, "<noFeature name=\"Forest\"/>", true, true},
        {3, 2, "<featureCategory name=\"Forest\"/>", true, true},
        {5, 2, "<noFeatureCategory name=\"Resource\"/>", false, false},
        {4, 2, "<explorable/>", true, true},
        {3, 2, "<explorable/>", false, false},
        {5, 2, "<food equal=\"1\"/>", true, true},
        {5, 5, "<food greater=\"0\"/>", false, false},
        {7, 2, "<land/>", false, false},
        {5, 5, "<land/>", true, true},
        {6, 2, "<buildingSlotsRemaining equal=\"3\"/>", true, false},
        {6, 3, "<buildingSlotsRemaining equal=\"1\"/>", true, false},
        {7, 3, "<buildingSlotsRemaining greater=\"0\"/>", false, false}, // over-full: none left
        {7, 3, "<buildingSlotsRemaining equal=\"0\"/>", true, false},
    };
    for (const Case& testCase : cases) {
        const TileConditionParameters subject(map.tile(testCase.column, testCase.row));
        const std::string xml = "<c><tile>" + testCase.leaf + "</tile></c>";
        EXPECT_EQ(test(xml, subject, &asking), testCase.expected) << testCase.leaf << " " << testCase.column;
        EXPECT_EQ(test(xml, subject, nullptr), testCase.withoutAsking) << testCase.leaf << " without asking player";
    }
    EXPECT_TRUE(endsWith(messageOf([&] { test("<c><tile><feature/></tile></c>", TileConditionParameters(map.tile(1, 1)), &asking); }),
                         "Assertion \"featureType\" failed."));
}

TEST_F(ConditionsTest, UnitLeavesAnswerAboutTheUnitAndItsNeighbours)
{
    Player& asking = map.addPlayer("Testers");
    Player& mate = map.addPlayer("Testers", true);
    Player& enemy = map.addPlayer("Growers");
    asking.setTeam(2);
    mate.setTeam(2);
    Unit& unit = map.addUnit(4, 4, mate, "Trooper", {"Veteran"});
    Unit& transport = map.addUnit(9, 8, mate, "Transport");
    Unit& rider = map.addUnit(9, 9, mate, "Trooper");
    rider.setMovement(2.6);
    rider.embark(transport);
    map.addUnit(5, 4, enemy, "Trooper");
    map.addUnit(3, 4, enemy, "Trooper");
    map.addFeature(4, 4, "Shrine", &mate);
    arm(unit);
    unit.setHitpoints(0.4 * unit.getHitpointsMax());
    unit.setActionPoints(0.5);
    map.finish();

    struct Case {
        const Unit* unit;
        std::string leaf;
        bool expected;
        bool withoutAsking;
    };
    const std::vector<Case> cases = {
        {&unit, "<affiliate/>", false, false},
        {&unit, "<ally/>", true, false},
        {&unit, "<allied/>", true, false},
        {&unit, "<enemy/>", false, false},
        {&unit, "<noEnemy/>", true, false},
        {&unit, "<damaged/>", true, true},
        {&unit, "<destroyed/>", false, false},
        {&unit, "<hitpointsFraction less=\"0.41\"/>", true, true},
        {&unit, "<hitpointsFraction less=\"0.39\"/>", false, false},
        {&unit, "<movementMax equal=\"4\"/>", true, true},
        {&unit, "<type name=\"Trooper\"/>", true, true},
        {&unit, "<noType name=\"Trooper\"/>", false, false},
        {&unit, "<faction name=\"Testers\"/>", true, true},
        {&unit, "<noFaction name=\"Testers\"/>", false, false},
        {&unit, "<trait name=\"Veteran\"/>", true, true},
        {&unit, "<trait name=\"Fortification\"/>", true, true}, // from the feature it stands on
        {&unit, "<noTrait name=\"Flyer\"/>", true, true},
        {&unit, "<player><aiControlled/></player>", true, true},
        {&unit, "<transport/>", false, false},
        {&rider, "<transport/>", true, true},
        {&transport, "<cargoSlots equal=\"2\"/>", true, true},
        {&transport, "<cargoSlotsTaken equal=\"1\"/>", true, true},
        {&transport, "<cargoSlotsFree equal=\"1\"/>", true, true},
        {&transport, "<cargoMovement equal=\"3\"/>", true, true},
        {&unit, "<cargoSlotsRequired equal=\"1\"/>", true, true},
        {&unit, "<action name=\"NoSuchAction\"/>", false, false},
        {&unit, "<cooldownAction name=\"NoSuchAction\"/>", false, false},
        {&unit, "<noCooldownAction name=\"NoSuchAction\"/>", false, false},
        // Two enemies beside the unit, the unit its own ally: a majority.
        {&unit, "<enemyMajorityInRange/>", true, true},
        {&unit, "<enemyMajorityInRange range=\"0\"/>", false, false},
        {&unit, "<unitsInRange count=\"2\"><enemy/></unitsInRange>", true, false},
        {&unit, "<unitsInRange count=\"3\"><enemy/></unitsInRange>", false, false},
        {&unit, "<unitsInRange count=\"0\"><enemy/></unitsInRange>", false, true},
        {&unit, "<unitsInRange count=\"2\"/>", true, true}, // every other unit counts, not itself
        {&unit, "<unitsInRange count=\"3\"/>", false, false},
        {&unit, "<unitsInRange count=\"1\" match=\"Any\"/>", false, false},
        {&unit, "<missingBoonOfEclipse/>", false, false},
    };
    for (const Case& testCase : cases) {
        const UnitConditionParameters subject(*testCase.unit);
        const std::string xml = "<c><unit>" + testCase.leaf + "</unit></c>";
        EXPECT_EQ(test(xml, subject, &asking), testCase.expected) << testCase.leaf;
        EXPECT_EQ(test(xml, subject, nullptr), testCase.withoutAsking) << testCase.leaf << " without asking player";
    }
    EXPECT_TRUE(test("<c><unit><affiliate/></unit></c>", UnitConditionParameters(unit), &mate));

    // Boons: a researched one the unit lacks is missing; the skipped one never is.
    UpgradeManager& upgrades = getWorld().getUpgradeManager();
    mate.getUpgrades().add(upgrades.get(UnitConditions::skippedBoon));
    EXPECT_FALSE(test("<c><unit><missingBoonOfEclipse/></unit></c>", UnitConditionParameters(unit), &asking));
    mate.getUpgrades().add(upgrades.get("EclipseHalvorenites/Mechanoid"));
    EXPECT_TRUE(test("<c><unit><missingBoonOfEclipse/></unit></c>", UnitConditionParameters(unit), &asking));
    map.addTrait(unit, "EclipseHalvorenites/Mechanoid");
    EXPECT_FALSE(test("<c><unit><missingBoonOfEclipse/></unit></c>", UnitConditionParameters(unit), &asking));
}

TEST_F(ConditionsTest, UnitStateLeavesReadTheTurnsFlagsLevelMoraleActionsAndTokens)
{
    Player& asking = map.addPlayer("Testers");
    Player& enemy = map.addPlayer("Growers");
    Unit& fresh = map.addUnit(2, 2, asking, "Trooper");
    Unit& sentry = map.addUnit(6, 6, asking, "Sentry");
    Unit& target = map.addUnit(7, 6, enemy, "Trooper");
    sentry.initializeActions();
    map.finish();
    sentry.setMovedThisTurn(true);
    sentry.setHitpoints(sentry.getHitpoints() - 1.0, nullptr, false, false, true);
    sentry.setExperience(3.0, nullptr);
    sentry.addOverwatchTarget(target);
    sentry.setToken("Player" + std::to_string(asking.getID()) + "-Scout");
    fresh.setToken("Player" + std::to_string(enemy.getID()) + "-Scout");

    struct Case {
        std::string leaf;
        bool sentry;
        bool fresh;
    };
    const std::vector<Case> cases = {
        {"<movedThisTurn/>", true, false},
        {"<notMovedThisTurn/>", false, true},
        {"<damagedThisTurn/>", true, false},
        {"<attackedThisTurn/>", false, false},
        {"<notAttackedThisTurn/>", true, true},
        {"<attacking/>", false, false},
        {"<noAttacking/>", true, true}, // no current order is no attack
        {"<overwatching/>", true, false},
        {"<level equal=\"1\"/>", true, false},
        {"<level equal=\"0\"/>", false, true},
        {"<moraleMax equal=\"11\"/>", true, false}, // the default 10, and 10 % more at level 1
        {"<morale greater=\"10\"/>", true, false},  // both start full; the level-up raises it
        {"<token name=\"Scout\"/>", true, false}, // the asking player's prefix, not the unit's
        {"<action name=\"Sleep\"/>", true, false},
        {"<availableAction name=\"Sleep\"/>", true, false},
        {"<noCooldownAction name=\"Sleep\"/>", true, false},
        {"<cooldownAction name=\"Sleep\"/>", false, false},
    };
    for (const Case& testCase : cases) {
        const std::string xml = "<c><unit>" + testCase.leaf + "</unit></c>";
        EXPECT_EQ(test(xml, UnitConditionParameters(sentry), &asking), testCase.sentry) << testCase.leaf;
        EXPECT_EQ(test(xml, UnitConditionParameters(fresh), &asking), testCase.fresh) << testCase.leaf;
    }
    // A token leaf asked without a player answers false, as the relation leaves do.
    EXPECT_FALSE(test("<c><unit><token name=\"Scout\"/></unit></c>", UnitConditionParameters(sentry), nullptr));
    EXPECT_TRUE(endsWith(messageOf([&] { read("<c><unit><token label=\"Scout\"/></unit></c>"); }),
                         "Invalid condition \"label\"."));

    // Once the unit has attacked, the flags turn over.
    sentry.endAttack();
    EXPECT_TRUE(test("<c><unit><attackedThisTurn/></unit></c>", UnitConditionParameters(sentry), &asking));
    EXPECT_FALSE(test("<c><unit><notAttackedThisTurn/></unit></c>", UnitConditionParameters(sentry), &asking));
}

TEST_F(ConditionsTest, PlayerBuildingCityAndEncounterLeaves)
{
    Player& testers = map.addPlayer("Testers", true);
    Player& growers = map.addPlayer("Growers");
    testers.getUpgrades().add(getWorld().getUpgradeManager().get("Alpha/Irrigation"));
    map.addFeature(1, 1, "Outpost", &testers);
    map.addFeature(2, 1, "Outpost", &testers);
    City& city = addCity(testers, 4, 4);
    Building& granary = addBuilding(testers, 4, 4);
    Unit& attacker = map.addUnit(6, 6, testers, "Trooper");
    Weapon& rifle = arm(attacker);
    Unit& target = map.addUnit(8, 6, growers, "Trooper");
    map.addUnit(8, 7, testers, "Trooper");
    map.finish();

    const PlayerConditionParameters testersSubject(&testers);
    const PlayerConditionParameters growersSubject(&growers);
    const CityConditionParameters citySubject(&city);
    const BuildingConditionParameters buildingSubject(&granary);
    const EncounterConditionParameters attack(&target, &attacker, &rifle);
    const EncounterConditionParameters defence(&attacker, &target, &rifle);
    const EncounterConditionParameters alone(nullptr, &attacker, &rifle);
    struct Case {
        std::string xml;
        const ConditionParameters* subject;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"<player><faction name=\"Testers\"/></player>", &testersSubject, true},
        {"<player><noFaction name=\"Testers\"/></player>", &growersSubject, true},
        {"<player><upgrade name=\"Alpha/Irrigation\"/></player>", &testersSubject, true},
        {"<player><noUpgrade name=\"Alpha/Irrigation\"/></player>", &growersSubject, true},
        {"<player><aiControlled/></player>", &testersSubject, true},
        {"<player><notAIControlled/></player>", &growersSubject, true},
        {"<player><outposts equal=\"2\"/></player>", &testersSubject, true},
        {"<player><outposts less=\"1\"/></player>", &growersSubject, true},
        {"<player><outposts equal=\"0\"/></player>", &growersSubject, true},
        {"<player><outposts equal=\"2\"/></player>", &citySubject, true}, // a city reaches the leaf as a city
        {"<player><aiControlled/></player>", &citySubject, false},
        {"<player><faction name=\"Testers\"/></player>", &buildingSubject, true},
        {"<building><type name=\"Testers/Granary\"/></building>", &buildingSubject, true},
        {"<building><food equal=\"2\"/><influence equal=\"1\"/></building>", &buildingSubject, true},
        {"<building><trait name=\"Headquarters\"/></building>", &buildingSubject, true},
        {"<building><noTrait name=\"Headquarters\"/></building>", &buildingSubject, false},
        {"<building><trait name=\"Headquarters\"/></building>", &citySubject, false},
        {"<city match=\"Any\"/>", &buildingSubject, false},
        {"<tile><feature name=\"Forest\"/></tile>", &buildingSubject, false},
        {"<encounter/>", &alone, true},
        {"<encounter><opponent/></encounter>", &alone, false},
        {"<encounter><opponent><faction name=\"Testers\"/></opponent></encounter>", &attack, true},
        {"<encounter><self><noEnemy/></self><weapon><type name=\"Rifle\"/></weapon></encounter>", &attack, true},
        {"<encounter><opponentTile><land/></opponentTile></encounter>", &defence, true},
        {"<encounterRange equal=\"2\"/>", &attack, true},
        {"<encounterRange equal=\"2\"/>", &alone, false},
        {"<supportingFire/>", &attack, true}, // a testers unit stands next to the target
        {"<supportingFire/>", &defence, false},
        {"<unit><type name=\"Trooper\"/></unit>", &attack, true},
        {"<weapon><type name=\"Rifle\"/></weapon>", &defence, true},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(test("<c>" + testCase.xml + "</c>", *testCase.subject, &testers), testCase.expected) << testCase.xml;
    }
    // A building answers "aiControlled" through its player when the leaf reaches it.
    EXPECT_TRUE(test("<c><player><aiControlled/></player></c>", buildingSubject, nullptr));
}

TEST_F(ConditionsTest, PlayersAreAlliesOnlyAsThemselvesAsNeutralsOrAsTeamMates)
{
    struct Case {
        std::int32_t teamA;
        bool neutralA;
        std::int32_t teamB;
        bool neutralB;
        bool allies;
    };
    const std::vector<Case> cases = {
        {0, false, 0, false, false}, {3, false, 3, false, true},  {3, false, 4, false, false},
        {0, true, 0, true, true},    {0, true, 0, false, false},  {5, true, 5, false, true},
        {0, false, 0, true, false},  {2, true, 3, true, true},
    };
    Player& a = map.addPlayer("Testers");
    Player& b = map.addPlayer("Testers");
    for (const Case& testCase : cases) {
        a.setTeam(testCase.teamA);
        a.setNeutral(testCase.neutralA);
        b.setTeam(testCase.teamB);
        b.setNeutral(testCase.neutralB);
        EXPECT_EQ(a.getRelations().isAlly(&b), testCase.allies) << testCase.teamA << "/" << testCase.teamB;
        EXPECT_EQ(b.getRelations().isAlly(&a), testCase.allies) << "symmetric";
        EXPECT_EQ(a.getRelations().isEnemy(&b), !testCase.allies);
        EXPECT_FALSE(a.getRelations().isEnemy(&a));
    }
}

TEST_F(ConditionsTest, ModifierParametersHoldTheirOwnSubjectWithoutCopyingIt)
{
    static_assert(!std::is_copy_constructible_v<ModifierParameters>);
    static_assert(!std::is_copy_assignable_v<ModifierParameters>);
    Player& player = map.addPlayer("Testers");
    Unit& unit = map.addUnit(2, 2, player, "Trooper");
    Weapon& weapon = arm(unit);
    Weapon loose(getWorld().getWeaponTypeManager().get("Rifle"), 1);
    Feature& ruin = map.addFeature(5, 5, "Ruin", &player);
    City& city = addCity(player, 7, 7);
    Trait unranked(getWorld(), getWorld().getTraitTypeManager().get("Fortification"), &player);
    map.finish();

    const auto inside = [](const ModifierParameters& parameters) {
        const auto* begin = reinterpret_cast<const char*>(&parameters);
        const auto* at = reinterpret_cast<const char*>(parameters.conditionParameters);
        return at >= begin && at < begin + sizeof(ModifierParameters);
    };
    const auto passesEverything = [&](const ModifierParameters& parameters) {
        auto any = read("<c match=\"Any\"/>");
        return parameters.conditionParameters == &UniversalConditionParameters::getInstance() &&
               any->matches(*parameters.conditionParameters, parameters.getSourcePlayer());
    };

    const ModifierParameters ofTile(map.tile(3, 3));
    EXPECT_TRUE(inside(ofTile));
    EXPECT_EQ(ofTile.getSourcePlayer(), nullptr);
    EXPECT_NE(dynamic_cast<const TileConditionParameters*>(ofTile.conditionParameters), nullptr);

    const ModifierParameters ofUnit(unit);
    EXPECT_TRUE(inside(ofUnit));
    EXPECT_EQ(ofUnit.getSourcePlayer(), &player);
    EXPECT_EQ(ofUnit.sourceUnit, &unit);
    EXPECT_EQ(dynamic_cast<const UnitConditionParameters&>(*ofUnit.conditionParameters).unit, &unit);

    const ModifierParameters ofWeapon(weapon);
    EXPECT_TRUE(inside(ofWeapon));
    EXPECT_EQ(ofWeapon.sourceUnit, &unit);
    const ModifierParameters ofLoose(loose);
    EXPECT_EQ(ofLoose.t, -1.0);
    EXPECT_EQ(ofLoose.sourceAction, nullptr);
    EXPECT_EQ(ofLoose.getSourcePlayer(), nullptr);
    EXPECT_EQ(ofLoose.sourceUnit, nullptr);

    const ModifierParameters encounter(unit, nullptr, nullptr);
    EXPECT_TRUE(inside(encounter));
    EXPECT_EQ(encounter.t, -1.0);
    EXPECT_EQ(encounter.sourceAction, nullptr);

    EXPECT_TRUE(passesEverything(ModifierParameters(city)));
    EXPECT_EQ(ModifierParameters(city).getSourcePlayer(), &player);
    EXPECT_TRUE(passesEverything(ModifierParameters(ruin)));
    EXPECT_TRUE(passesEverything(ModifierParameters(unranked)));
    EXPECT_EQ(ModifierParameters(unranked).t, -1.0);
    EXPECT_EQ(ModifierParameters(unranked).existingTraits, nullptr);
    // A trait without a rank maximum of its own keeps -1 under an outer t.
    ModifierParameters outer(player);
    outer.t = 0.5;
    const ModifierParameters nested(unranked, outer);
    EXPECT_EQ(nested.t, -1.0);
    EXPECT_EQ(nested.conditionParameters, outer.conditionParameters);

    // Building the unit's parameters for another tile re-points its own subject only.
    ModifierParameters preview(unit);
    preview.setUnitTile(&map.tile(9, 9));
    EXPECT_EQ(&dynamic_cast<const UnitConditionParameters&>(*preview.conditionParameters).getTile(), &map.tile(9, 9));
    EXPECT_TRUE(endsWith(messageOf([&] { ModifierParameters(player).setUnitTile(nullptr); }),
                         "Assertion \"unitParameters\" failed."));
}
