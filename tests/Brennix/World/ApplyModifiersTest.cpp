#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingResources.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Support/CombatData.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Effect/TileEffect.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitResources.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// Parameters on behalf of a player, with a chosen rank fraction and source unit.
class Sourced : public ModifierParameters {
public:
    explicit Sourced(Player* player, Unit* unit = nullptr, double rank = -1.0)
    {
        sourcePlayer = player;
        sourceUnit = unit;
        t = rank;
    }
};

std::unique_ptr<TestWorld> makeWorld(const DataDirectory& data)
{
    data.write("Units/Sturdy.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="20"/><movementMax add="4"/><moraleMax add="10"/>
		<levelMax add="5"/><actionPointsMax add="2"/></effects></modifier></modifiers>
</unit>)");
    data.write("Units/Earner.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="5"/><energy add="3"/><energyUpkeep add="2"/>
		<loyalty add="1"/><loyaltyUpkeep add="5"/><production add="2"/></effects></modifier></modifiers>
</unit>)");
    return brennix::test::makeCombatWorld(data);
}

class ApplyModifiersTest : public testing::Test {
protected:
    ApplyModifiersTest() : world(makeWorld(data)), map(getWorld(), 10, 8)
    {
        player = &map.addPlayer("Alpha");
        other = &map.addPlayer("Testers");
        map.finish();
    }

    World& getWorld() const { return world->get(); }

    std::unique_ptr<Modifiers> load(const std::string& effects, const std::string& attributes = "") const
    {
        auto modifiers = std::make_unique<Modifiers>();
        const auto tree = brennix::test::parseXML("<modifiers " + attributes + "><modifier><effects>" + effects +
                                                  "</effects></modifier></modifiers>");
        modifiers->load(getWorld(), *tree.begin());
        return modifiers;
    }

    std::size_t countTraits() const
    {
        std::size_t count = 0;
        for (const Trait* trait : getWorld().getTraitManager().getEntities()) {
            count += trait != nullptr ? 1 : 0;
        }
        return count;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* other = nullptr;
};

} // namespace

TEST_F(ApplyModifiersTest, AUnitsValuesAreEvaluatedAgainAndMarked)
{
    Unit& unit = map.addUnit(3, 3, *player, "Sturdy");
    const Sourced parameters(player);

    // Hitpoints: a loss cancels the orders and marks the unit outside any action.
    unit.setHitpoints(10.0);
    load(R"(<hitpoints add="-3"/>)")->modify(unit, parameters);
    EXPECT_DOUBLE_EQ(unit.getHitpoints(), 7.0);
    EXPECT_TRUE(unit.isChangedOutsideAction());
    EXPECT_FALSE(unit.isChangedInAction());

    // A share of the maximum heals: 8 + 0.5 x 20.
    unit.setHitpoints(8.0);
    load(R"(<hitpointsFactorFromMax add="0.5"/>)")->modify(unit, parameters);
    EXPECT_DOUBLE_EQ(unit.getHitpoints(), 18.0);

    // The morale difference of the source: (6 - 10) x 2.
    Unit& source = map.addUnit(4, 3, *player, "Sturdy");
    source.setMorale(6.0, nullptr);
    unit.setMorale(10.0, nullptr);
    unit.setHitpoints(15.0);
    const double difference = source.getMorale() - unit.getMorale();
    ASSERT_LT(difference, 0.0);
    load(R"(<hitpointsFactorFromMoraleDifference add="2"/>)")->modify(unit, Sourced(player, &source));
    EXPECT_DOUBLE_EQ(unit.getHitpoints(), 15.0 + 2.0 * difference);
    unit.setHitpoints(15.0);
    load(R"(<hitpointsFactorFromMoraleDifference add="2"/>)")->modify(unit, parameters);
    EXPECT_DOUBLE_EQ(unit.getHitpoints(), 15.0);

    // An empty list still runs the setters: the movement's base is the rounded value.
    unit.setMovement(2.6);
    Modifiers empty;
    empty.modify(unit, parameters);
    EXPECT_DOUBLE_EQ(unit.getMovement(), 3.0);
    load(R"(<movement add="-1"/><actionPoints add="-5"/>)")->modify(unit, parameters);
    EXPECT_DOUBLE_EQ(unit.getMovement(), 2.0);
    EXPECT_DOUBLE_EQ(unit.getActionPoints(), 0.0);

    // A level more keeps the progress within the level.
    unit.setExperience(Unit::getExperienceForLevel(2) + 1.0, nullptr);
    load(R"(<level add="1"/>)")->modify(unit, parameters);
    EXPECT_EQ(unit.getLevel(), 3);
    EXPECT_DOUBLE_EQ(unit.getExperience(), Unit::getExperienceForLevel(3) + 1.0);
}

TEST_F(ApplyModifiersTest, AModifierThatWouldActNeedsASourcePlayer)
{
    Unit& unit = map.addUnit(3, 3, *player, "Sturdy");
    const std::size_t before = unit.getTraits().getCount();
    const auto list = load(R"(<addTrait name="Thorns"/>)");
    EXPECT_TRUE(ferun::test::endsWith(
        ferun::test::messageOf([&] { list->modify(unit, ModifierParameters::getDefault()); }),
        "Assertion \"modifierParameters.getSourcePlayer()\" failed."));
    EXPECT_EQ(unit.getTraits().getCount(), before);
    // A list none of whose modifiers acts runs without one.
    const auto conditional = std::make_unique<Modifiers>();
    const auto tree = brennix::test::parseXML(
        R"(<modifiers><modifier requiredUpgrade="EclipseHalvorenites/Mechanoid"><effects><addTrait name="Thorns"/></effects></modifier></modifiers>)");
    conditional->load(getWorld(), *tree.begin());
    conditional->modify(unit, Sourced(player));
    EXPECT_EQ(unit.getTraits().getCount(), before);
    player->getUpgrades().add(getWorld().getUpgradeManager().get("EclipseHalvorenites/Mechanoid"));
    conditional->modify(unit, Sourced(player));
    EXPECT_EQ(unit.getTraits().getCount(), before + 1);
}

TEST_F(ApplyModifiersTest, CitiesPlayersTilesAndActions)
{
    Tile& site = map.tile(5, 4);
    load("<foundCity/>")->modify(site, Sourced(player));
    ASSERT_NE(site.getCity(), nullptr);
    City& city = *site.getCity();

    // Population truncated toward zero and kept within the count.
    struct Case {
        std::uint32_t population;
        std::string effect;
        std::uint32_t expected;
    };
    for (const Case& testCase : std::vector<Case>{{3, R"(<population add="1"/>)", 4},
                                                  {3, R"(<population add="-0.5"/>)", 2},
                                                  {3, R"(<population add="-10"/>)", 0},
                                                  {3, R"(<population add="1e12"/>)", 4294967295u}}) {
        city.getResources().setPopulation(testCase.population);
        load(testCase.effect)->modify(city, Sourced(player));
        EXPECT_EQ(city.getResources().getPopulation(), testCase.expected) << testCase.effect;
    }

    // A building put into the city, in the city's list.
    const std::size_t buildings = city.getBuildings().size();
    load(R"(<addBuilding name="Alpha/Generator"/>)")->modify(site, Sourced(player));
    EXPECT_EQ(city.getBuildings().size(), buildings + 1);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] {
                                          load(R"(<addBuilding name="Alpha/Generator"/>)")
                                              ->modify(map.tile(1, 1), Sourced(player));
                                      }),
                                      "Assertion \"tile.getCity()\" failed."));

    // A building that is not running yields nothing; without monolithic buildings in the
    // faction nothing comes from the neighbours.
    Building& generator = *city.getBuildings().back();
    resource::BuildingResources& yields = generator.getResources();
    generator.setConstructed(false);
    yields.update();
    EXPECT_EQ(static_cast<const resource::AllResources&>(resource::block<resource::Resources>(yields)),
              resource::AllResources());
    generator.setConstructed(true);
    yields.update();
    EXPECT_EQ(yields.getAdjacentBuildings(), 0u);
    EXPECT_EQ(static_cast<const resource::AllResources&>(
                  resource::block<resource::ResourcesFromAdjacentBuildings>(yields)),
              resource::AllResources());

    // A player's stockpile, with an Energy notification for a source unit even without change.
    resource::PlayerResources& resources = player->getResources();
    resources.setInfluence(5.0, false);
    load(R"(<influence add="3"/>)")->modify(*player, Sourced(player));
    EXPECT_DOUBLE_EQ(resources.getInfluence(), 8.0);
    const auto countNotifications = [&] {
        std::size_t count = 0;
        for (const auto* notification : getWorld().getNotificationManager().getEntities()) {
            count += notification != nullptr ? 1 : 0;
        }
        return count;
    };
    const std::size_t notifications = countNotifications();
    Unit& unit = map.addUnit(2, 2, *player, "Sturdy");
    load(R"(<influence add="0"/>)")->modify(*player, Sourced(player, &unit));
    EXPECT_EQ(countNotifications(), notifications + 1);
    Modifiers().modify(*player, Sourced(player, &unit));
    EXPECT_EQ(countNotifications(), notifications + 1);

    // A cooldown never falls below 0; an unchanged one marks nothing.
    load(R"(<addUnit name="Sturdy"/>)")->modify(map.tile(1, 1), Sourced(player));
    ASSERT_NE(map.tile(1, 1).getUnit(), nullptr);
    ASSERT_FALSE(map.tile(1, 1).getUnit()->getActions().getActions().empty());
    action::Action& action = *map.tile(1, 1).getUnit()->getActions().getActions().front();
    action.setCooldownRemaining(3.0);
    load(R"(<cooldown add="-5"/>)")->modify(action, &site, Sourced(player));
    EXPECT_EQ(action.getCooldownRemaining(), 0.0);
    EXPECT_TRUE(action.getAffectedTiles().empty());
}

TEST_F(ApplyModifiersTest, TileEffectsChangeTheirTileInOrder)
{
    Tile& tile = map.tile(3, 3);
    const auto features = [&](const std::string& type) {
        std::vector<Feature*> found;
        for (Feature* feature : tile.getFeatures()) {
            if (feature->getType().ferun::core::XMLResource::getName() == type) {
                found.push_back(feature);
            }
        }
        return found;
    };
    // A temporary feature never replaces a permanent one; a permanent one replaces a temporary one.
    map.addFeature(3, 3, "Forest", player);
    load(R"(<addFeature name="Forest" duration="3"/>)")->modify(tile, Sourced(player));
    ASSERT_EQ(features("Forest").size(), 1u);
    EXPECT_EQ(features("Forest").front()->getDuration(), 0.0);
    load(R"(<removeFeature name="Forest"/>)")->modify(tile, Sourced(player));
    EXPECT_TRUE(features("Forest").empty());
    load(R"(<removeFeature name="Forest"/>)")->modify(tile, Sourced(player));
    load(R"(<addFeature name="Forest" duration="2"/>)")->modify(tile, Sourced(player));
    ASSERT_EQ(features("Forest").size(), 1u);
    const Feature* temporary = features("Forest").front();
    EXPECT_EQ(temporary->getDuration(), 2.0);
    load(R"(<addFeature name="Forest"/>)")->modify(tile, Sourced(player));
    ASSERT_EQ(features("Forest").size(), 1u);
    EXPECT_EQ(features("Forest").front()->getDuration(), 0.0);

    // A refused effect changes nothing: the check of the player comes first.
    const auto renew = load(R"(<addFeature name="Forest" duration="0"/>)");
    const Feature* permanent = features("Forest").front();
    EXPECT_TRUE(ferun::test::endsWith(
        ferun::test::messageOf([&] { renew->modify(tile, ModifierParameters::getDefault()); }), "failed."));
    EXPECT_EQ(features("Forest").front(), permanent);

    // A living unit keeps its tile; the new unit starts unable to act or move.
    Unit& standing = map.addUnit(4, 4, *player, "Sturdy");
    const std::size_t units = getWorld().getUnitManager().getEntities().size();
    load(R"(<addUnit name="Sturdy"/>)")->modify(map.tile(4, 4), Sourced(player));
    EXPECT_EQ(map.tile(4, 4).getUnit(), &standing);
    load(R"(<addUnit name="Sturdy"/>)")->modify(map.tile(6, 4), Sourced(player));
    Unit* added = map.tile(6, 4).getUnit();
    ASSERT_NE(added, nullptr);
    EXPECT_GE(getWorld().getUnitManager().getEntities().size(), units + 1);
    EXPECT_EQ(added->getActionPoints(), 0.0);
    EXPECT_EQ(added->getMovement(), 0.0);
    load(R"(<addUnit name="Sturdy" consumedMovement="false"/>)")->modify(map.tile(7, 4), Sourced(player));
    ASSERT_NE(map.tile(7, 4).getUnit(), nullptr);
    EXPECT_EQ(map.tile(7, 4).getUnit()->getMovement(), 4.0);

    // Removing a unit frees its tile at once.
    load("<removeUnit/>")->modify(*added, Sourced(player));
    EXPECT_EQ(map.tile(6, 4).getUnit(), nullptr);
    EXPECT_TRUE(added->getOrders().empty());

    // The tile is revealed to the player behind the modifier only.
    Player& third = map.addPlayer("Testers");
    third.setExplored(map.tile(8, 6), false);
    third.setVisible(map.tile(8, 6), false);
    load("<reveal/>")->modify(map.tile(8, 6), Sourced(&third));
    EXPECT_TRUE(third.hasExplored(map.tile(8, 6)));
    // The list asks for the player first; the effect on its own asks too.
    EXPECT_TRUE(ferun::test::endsWith(
        ferun::test::messageOf([&] { load("<foundCity/>")->modify(map.tile(1, 5), ModifierParameters::getDefault()); }),
        "Assertion \"modifierParameters.getSourcePlayer()\" failed."));
    brennix::test::EffectLists effects;
    for (const char* element : {"<foundCity/>", "<reveal/>"}) {
        effects.create(getWorld(), *brennix::test::parseXML(element).begin());
    }
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] {
                                          effects.tiles[0]->affect(map.tile(1, 5), ModifierParameters::getDefault());
                                      }),
                                      "Assertion \"player\" failed."));
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] {
                                          effects.tiles[1]->affect(map.tile(1, 5), ModifierParameters::getDefault());
                                      }),
                                      "Assertion \"modifierParameters.getSourcePlayer()\" failed."));
}

TEST_F(ApplyModifiersTest, TraitEffectsAndTheirDurations)
{
    Unit& unit = map.addUnit(3, 3, *player, "Sturdy");
    struct Case {
        std::string attributes;
        double t;
        double expected;
    };
    for (const Case& testCase : std::vector<Case>{{R"(duration="3")", 0.5, 3},
                                                  {R"(durationMin="1" durationMax="5")", 0.5, 3},
                                                  {R"(durationMin="1" durationMax="5")", 0.0, 1},
                                                  {R"(durationMin="1" durationMax="5")", 1.0, 5},
                                                  {R"(durationMin="1" durationMax="5")", -1.0, 1},
                                                  {R"(durationMin="2" duration="4")", 0.5, 4}}) {
        unit.getTraits().remove("Thorns");
        load("<addTrait name=\"Thorns\" " + testCase.attributes + "/>")->modify(unit, Sourced(player, nullptr, testCase.t));
        const Trait* trait = unit.getTraits().find("Thorns");
        ASSERT_NE(trait, nullptr) << testCase.attributes;
        EXPECT_DOUBLE_EQ(trait->getDuration(), testCase.expected) << testCase.attributes << " t=" << testCase.t;
        EXPECT_EQ(trait->getSourcePlayer(), player);
    }
    // One trait shared by every holder of a pass with an existing-traits table.
    Unit& second = map.addUnit(4, 3, *player, "Sturdy");
    unit.getTraits().remove("Thorns");
    ModifierParameters::ExistingTraits shared;
    Sourced parameters(player);
    parameters.existingTraits = &shared;
    const auto list = load(R"(<addTrait name="Thorns"/>)");
    list->modify(unit, parameters);
    list->modify(second, parameters);
    ASSERT_NE(unit.getTraits().find("Thorns"), nullptr);
    EXPECT_EQ(unit.getTraits().find("Thorns"), second.getTraits().find("Thorns"));
    load(R"(<removeTrait name="Thorns"/>)")->modify(second, parameters);
    EXPECT_EQ(second.getTraits().find("Thorns"), nullptr);
    load(R"(<removeTrait name="Thorns"/>)")->modify(second, parameters);

    // A boon only of those the player unlocked, never the one the draws skip.
    const auto boon = load("<addRandomBoonOfEclipse/>");
    const std::size_t before = unit.getTraits().getCount();
    boon->modify(unit, Sourced(player));
    EXPECT_EQ(unit.getTraits().getCount(), before);
    player->getUpgrades().add(getWorld().getUpgradeManager().get("EclipseHalvorenites/Bloated"));
    boon->modify(unit, Sourced(player));
    EXPECT_EQ(unit.getTraits().getCount(), before);
    player->getUpgrades().add(getWorld().getUpgradeManager().get("EclipseHalvorenites/WarpFrenzy"));
    boon->modify(unit, Sourced(player));
    EXPECT_NE(unit.getTraits().find("EclipseHalvorenites/WarpFrenzy"), nullptr);
    const std::size_t withBoon = unit.getTraits().getCount();
    boon->modify(unit, Sourced(player));
    EXPECT_EQ(unit.getTraits().getCount(), withBoon);
}

TEST_F(ApplyModifiersTest, UnitEffects)
{
    Unit& unit = map.addUnit(3, 3, *other, "Big");
    unit.createWeapons();
    load("<changePlayer/>")->modify(unit, Sourced(player));
    EXPECT_EQ(&unit.getPlayer(), player);
    EXPECT_EQ(&unit.getOwner(), player);
    // A unit without the action is left alone.
    load(R"(<processUse action="NoSuchAction"/>)")->modify(unit, Sourced(player));

    // Weapon damage through a trait: a weapon of nobody strikes from the unit's own tile.
    Trait burning(getWorld(), getWorld().getTraitTypeManager().get("Thorns"), player);
    Sourced fromTrait(player);
    fromTrait.trait = &burning;
    const double before = unit.getHitpoints();
    load(R"(<weaponDamage weapon="Probe"/>)")->modify(unit, fromTrait);
    EXPECT_LT(unit.getHitpoints(), before);

    // Its hint leaves no trait behind, even for a weapon whose type brings traits.
    const std::size_t traits = countTraits();
    const auto list = load(R"(<weaponDamage weapon="Flamer"/>)");
    EXPECT_FALSE(list->getProperties(Sourced(player), PropertiesFilter()).empty());
    EXPECT_EQ(countTraits(), traits);
}

// A unit yields its attributes less their upkeep scaled by the set-up; its loyalty has no upkeep.
TEST_F(ApplyModifiersTest, AUnitYieldsItsAttributesLessTheScaledUpkeep)
{
    Unit& unit = map.addUnit(3, 3, *player, "Earner");
    getWorld().getWorldParameters().getModifierOptions("resourceUpkeeps").setActiveByID(0); // 0.5
    resource::UnitResources yields(unit);
    yields.update();
    using namespace resource;
    EXPECT_DOUBLE_EQ(get<EnergyPerTurn>(block<Resources>(yields)), 2.0);
    EXPECT_DOUBLE_EQ(get<Loyalty>(block<Resources>(yields)), 1.0);
    EXPECT_DOUBLE_EQ(get<ProductionPerTurn>(block<ResourcesFromUnits>(yields)), 2.0);
}
