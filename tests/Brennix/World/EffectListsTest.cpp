#include "Brennix/World/Effect/AddTraitEffect.h"
#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Effect/EffectFactory.h"
#include "Brennix/World/Type/Effects.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Effect/PlayerEffect.h"
#include "Brennix/World/Support/CombatData.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Effect/TileEffect.h"
#include "Brennix/World/Effect/TraitEffect.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Effect/UnitEffect.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Effect/WinEffect.h"
#include "Ferun/Core/Random.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::EffectLists;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

class EffectListsTest : public testing::Test {
protected:
    EffectListsTest() : world(brennix::test::makeCombatWorld(data)), map(getWorld(), 8, 6)
    {
        player = &map.addPlayer("Alpha");
        map.finish();
    }

    World& getWorld() const { return world->get(); }

    void create(EffectLists& lists, const std::string& xml) const
    {
        const auto tree = brennix::test::parseXML(xml);
        lists.create(getWorld(), *tree.begin());
    }

    template <typename L = Effects>
    std::unique_ptr<L> list(const std::string& xml) const
    {
        auto effects = std::make_unique<L>(getWorld());
        const auto tree = brennix::test::parseXML(xml);
        effects->deserialize(*tree.begin());
        return effects;
    }

    static std::size_t sizes(const EffectLists& lists)
    {
        return lists.attributes.size() * 10000 + lists.players.size() * 1000 + lists.tiles.size() * 100 +
               lists.traits.size() * 10 + lists.units.size();
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
};

} // namespace

// Every key of the four effect kinds makes its effect in the list of its kind, and nothing else.
TEST_F(EffectListsTest, EveryKeyJoinsTheListOfItsKind)
{
    struct Case {
        std::string element;
        std::size_t sizes;
    };
    const std::vector<Case> cases = {
        {R"(<armor add="1"/>)", 10000},
        {"<lose/>", 1000},
        {"<win/>", 1000},
        {R"(<addBuilding name="Alpha/Generator"/>)", 100},
        {R"(<addFeature name="Forest" duration="2"/>)", 100},
        {R"(<addUnit name="Lone" levelMin="1" levelMax="3"/>)", 100},
        {"<consumeResources/>", 100},
        {"<foundCity/>", 100},
        {R"(<removeFeature name="Forest"/>)", 100},
        {"<reveal/>", 100},
        {"<addRandomBoonOfEclipse/>", 10},
        {R"(<addTrait name="Thorns" duration="2"/>)", 10},
        {R"(<removeTrait name="Thorns"/>)", 10},
        {"<changePlayer/>", 1},
        {R"(<processUse action="Idle"/>)", 1},
        {"<refreshMoraleTraits/>", 1},
        {"<removeUnit/>", 1},
        {R"(<weaponDamage weapon="Probe"/>)", 1},
    };
    for (const Case& testCase : cases) {
        EffectLists lists;
        create(lists, testCase.element);
        EXPECT_EQ(sizes(lists), testCase.sizes) << testCase.element;
    }
    EffectLists lists;
    create(lists, "<win/>");
    EXPECT_NE(dynamic_cast<WinEffect*>(lists.players.front().get()), nullptr);
}

TEST_F(EffectListsTest, UnknownNamesAndRefusedElementsLeaveEveryListAlone)
{
    EffectLists lists;
    create(lists, R"(<addTrait name="Thorns"/>)");
    for (const std::string name : {"Armor", "buildScore", "effect", "Win"}) {
        EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { create(lists, "<" + name + "/>"); }),
                                          "Invalid effect: \"" + name + "\"."))
            << name;
    }
    // An effect that refuses its element is destroyed before any list sees it.
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { create(lists, "<addBuilding/>"); }),
                                      "Assertion \"buildingType\" failed."));
    EXPECT_TRUE(ferun::test::endsWith(
        ferun::test::messageOf([&] { create(lists, R"(<addFeature name="Forest" duration="256"/>)"); }),
        "Invalid duration \"256\"."));
    EXPECT_NE(ferun::test::anyMessageOf([&] { create(lists, R"(<addUnit name="Lone" levelMax="-2"/>)"); }),
              "(no exception)");
    EXPECT_EQ(sizes(lists), 10u);

    // Document order within a kind.
    const auto effects = list(R"(<effects><addTrait name="Thorns"/><armor add="1"/><removeTrait name="Broken"/></effects>)");
    ASSERT_EQ(effects->getTraitEffects().size(), 2u);
    EXPECT_EQ(effects->getAttributeEffects().size(), 1u);
    EXPECT_NE(dynamic_cast<const AddTraitEffect*>(effects->getTraitEffects()[0].get()), nullptr);
    EXPECT_EQ(&effects->getTraitEffects()[1]->getTraitType(), &getWorld().getTraitTypeManager().get("Broken"));

    // A plain list takes no attribute of its own; a random list takes only "count", unsigned.
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { list(R"(<effects count="2"/>)"); }),
                                      "Invalid effect: \"count\"."));
    EXPECT_EQ(list<RandomEffects>(R"(<randomEffects count="3"/>)")->getCount(), 3u);
    EXPECT_NE(ferun::test::anyMessageOf([&] { list<RandomEffects>(R"(<randomEffects count="-1"/>)"); }),
              "(no exception)");
    EXPECT_NE(ferun::test::anyMessageOf([&] { list<RandomEffects>(R"(<randomEffects count="many"/>)"); }),
              "(no exception)");
}

// A plain list applies its trait effects to a unit, a tile or a player as that target and as trait
// holder; a random list draws among the candidates of the target only, and nothing without one.
TEST_F(EffectListsTest, PlainAndRandomListsReachTheirTargets)
{
    Unit& unit = map.addUnit(2, 2, *player, "Big");
    Tile& tile = map.tile(4, 3);
    ModifierParameters parameters(*player);
    const auto count = [](const Traitable& holder) { return holder.getTraits().getCount(); };

    const auto plain = list(R"(<effects><addTrait name="Thorns"/><addRandomBoonOfEclipse/></effects>)");
    const std::size_t unitBefore = count(unit);
    plain->affect(unit, parameters);
    EXPECT_EQ(count(unit), unitBefore + 1);
    plain->affect(tile, parameters);
    EXPECT_EQ(count(tile), 1u);
    const std::size_t playerBefore = count(*player);
    plain->affect(*player, parameters);
    EXPECT_EQ(count(*player), playerBefore + 1);

    // Three draws of the one trait effect on a holder; on a unit the drawn trait effect acts on
    // the unit alone, which adding a trait does not.
    const auto random = list<RandomEffects>(R"(<randomEffects count="3"><addTrait name="Thorns"/></randomEffects>)");
    random->affect(static_cast<Traitable&>(tile), parameters);
    EXPECT_EQ(count(tile), 4u);
    const std::size_t unitNow = count(unit);
    random->affect(unit, parameters);
    EXPECT_EQ(count(unit), unitNow);

    // No candidate, or no draw: nothing applied and no number drawn.
    const auto tilesOnly = list<RandomEffects>(R"(<randomEffects count="5"><reveal/></randomEffects>)");
    const auto none = list<RandomEffects>(R"(<randomEffects count="0"><addTrait name="Thorns"/></randomEffects>)");
    ferun::core::Random::Engine copy = ferun::core::Random::getEngine();
    tilesOnly->affect(unit, parameters);
    none->affect(static_cast<Traitable&>(tile), parameters);
    EXPECT_EQ(count(tile), 4u);
    EXPECT_EQ(copy(), ferun::core::Random::getEngine()());

    // Draws among attribute effects of any kind: another kind's draw leaves the value alone.
    const auto attributes =
        list<RandomEffects>(R"(<randomEffects count="4"><armor add="1"/><sight add="1"/></randomEffects>)");
    GenericAttribute<attribute::Armor> armor(0.0);
    attributes->modify(armor, parameters);
    EXPECT_GE(armor.getValue(), 0.0);
    EXPECT_LE(armor.getValue(), 4.0);
}

TEST_F(EffectListsTest, DescriptionsJoinTheLinesOfEveryKind)
{
    const ModifierParameters& parameters = ModifierParameters::getDefault();
    const Upgrade& upgrade = getWorld().getUpgradeManager().get("EclipseHalvorenites/Mechanoid");
    const std::string suffix = " (" + upgrade.getIconText(20, "GUI/Upgrade") + " " + upgrade.getLocalizedName() + ")";

    const auto attribute = list(R"(<effects><armor add="1"/></effects>)");
    const std::string line = attribute->getAttributeEffects().front()->getDescription(-1.0);
    EXPECT_EQ(attribute->getDescription(parameters, nullptr), line);
    EXPECT_EQ(attribute->getDescription(parameters, &upgrade), line + suffix);

    // Effects without text still take their separator between the others.
    const auto silent = list(R"(<effects><win/><reveal/></effects>)");
    EXPECT_EQ(silent->getEffectDescription(parameters, nullptr), "");
    EXPECT_EQ(silent->getDescription(parameters, nullptr), "");
    const auto between =
        list(R"(<effects><addBuilding name="Alpha/Generator"/><reveal/><addBuilding name="Alpha/Farm"/></effects>)");
    EXPECT_EQ(between->getEffectDescription(parameters, nullptr),
              "<icon texture='GUI/Bullet'/>Generator<br/><br/><icon texture='GUI/Bullet'/>Farm");
    const auto mixed = list(R"(<effects><armor add="1"/><addBuilding name="Alpha/Generator"/></effects>)");
    EXPECT_EQ(mixed->getDescription(parameters, nullptr), line + "<br/><icon texture='GUI/Bullet'/>Generator");

    // Only unit effects make weapons.
    std::vector<std::unique_ptr<Weapon>> weapons;
    list(R"(<effects><weaponDamage weapon="Probe"/><armor add="1"/><removeUnit/></effects>)")
        ->createWeapons(weapons, parameters);
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(weapons.front()->findUnit(), nullptr);
}
