#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

using brennix::test::DataDirectory;
using brennix::test::TestWorld;
using brennix::world::ModifierParameters;
using brennix::world::TraitCategory;
using brennix::world::TraitType;
using brennix::world::TraitVisibilityCategory;

namespace {

class TraitTypeTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mod = std::make_unique<DataDirectory>();
        mod->write("Traits/Plain.xml", "<trait/>");
        mod->write("Traits/Gated.xml", R"(<trait>
	<modifiers>
		<modifier requiredUpgrade="Alpha/Smelting"><effects><armor add="1"/></effects></modifier>
	</modifiers>
</trait>)");
        mod->write("Traits/GatedShown.xml", R"(<trait alwaysVisible="1">
	<opponentModifiers>
		<modifier requiredUpgrade="Alpha/Smelting"/>
	</opponentModifiers>
</trait>)");
        mod->write("Traits/LateIncome.xml", R"(<trait>
	<modifiers><modifier><effects><armor add="1"/></effects></modifier></modifiers>
	<perTurnModifiers><modifier><effects><influence add="3"/></effects></modifier></perTurnModifiers>
</trait>)");
        mod->write("Traits/Zoned.xml", R"(<trait stacking="1" rankMax="4">
	<areas>
		<area affects="Unit" radius="2" excludeRadius="0" shape="Circle">
			<modifiers><modifier><effects><radius add="1"/></effects></modifier></modifiers>
		</area>
		<area affects="Tile" radiusMin="1" radiusMax="3"/>
	</areas>
	<onTileEntered>
		<area affects="City" radius="1"/>
	</onTileEntered>
</trait>)");
        TestWorld::Options options;
        options.mods = {mod->getPath()};
        world = std::make_unique<TestWorld>(options);
    }
    static void TearDownTestSuite()
    {
        world.reset();
        mod.reset();
    }

    static const TraitType& trait(const std::string& name) { return (*world)->getTraitTypeManager().get(name, false); }

    static std::unique_ptr<DataDirectory> mod;
    static std::unique_ptr<TestWorld> world;
};

std::unique_ptr<DataDirectory> TraitTypeTest::mod;
std::unique_ptr<TestWorld> TraitTypeTest::world;

} // namespace

TEST_F(TraitTypeTest, CategoriesAreExactWords)
{
    EXPECT_EQ(TraitType::getCategory("Buff"), TraitCategory::Buff);
    EXPECT_EQ(TraitType::getCategory("Debuff"), TraitCategory::Debuff);
    EXPECT_EQ(TraitType::getCategory("None"), TraitCategory::None);
    EXPECT_EQ(TraitType::getVisibilityCategory("Building"), TraitVisibilityCategory::Building);
    EXPECT_EQ(TraitType::getVisibilityCategory("None"), TraitVisibilityCategory::None);
    EXPECT_EQ(TraitType::getVisibilityCategory("Tile"), TraitVisibilityCategory::Tile);
    EXPECT_EQ(TraitType::getVisibilityCategory("Unit"), TraitVisibilityCategory::Unit);
    EXPECT_EQ(TraitType::getVisibilityCategory("Weapon"), TraitVisibilityCategory::Weapon);
    for (const std::string text : {"buff", "", "Buff ", "Debuffs"}) {
        EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { TraitType::getCategory(text); }),
                                          "Invalid category: \"" + text + "\""));
    }
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { TraitType::getVisibilityCategory("unit"); }),
                                      "Invalid visibilityCategory: \"unit\""));
    // Without the key a trait is listed with the unit traits.
    EXPECT_EQ(trait("Plain").getVisibilityCategory(), TraitVisibilityCategory::Unit);
    EXPECT_EQ(trait("Broken").getCategory(), TraitCategory::Debuff);
    EXPECT_TRUE(trait("Broken").isAlwaysColored());
    EXPECT_EQ(trait("Veteran").getRankMax(), 3);
    EXPECT_TRUE(trait("Zoned").isStacking());
}

TEST_F(TraitTypeTest, OnlyTheGeneralListDecidesWhetherResourcesChange)
{
    EXPECT_TRUE(trait("Prosperity").isAffectingResources());
    EXPECT_FALSE(trait("LateIncome").isAffectingResources());
    EXPECT_FALSE(trait("Broken").isAffectingResources());
    EXPECT_FALSE(trait("Plain").isAffectingResources());
}

TEST_F(TraitTypeTest, AppliesWhenAListIsActiveOrWhenThereIsNoList)
{
    brennix::world::Player player(world->get());
    const ModifierParameters withPlayer(player);
    const ModifierParameters& withoutPlayer = ModifierParameters::getDefault();

    EXPECT_TRUE(trait("Plain").appliesTo(withPlayer));
    EXPECT_TRUE(trait("Broken").appliesTo(withPlayer));
    // The only modifier needs an upgrade the player lacks; without a source player it counts.
    EXPECT_FALSE(trait("Gated").appliesTo(withPlayer));
    EXPECT_FALSE(trait("GatedShown").appliesTo(withPlayer));
    EXPECT_TRUE(trait("GatedShown").isAlwaysVisible());
    EXPECT_TRUE(trait("Gated").appliesTo(withoutPlayer));
    player.getUpgrades().add((*world)->getUpgradeManager().get("Alpha/Smelting", false));
    EXPECT_TRUE(trait("Gated").appliesTo(withPlayer));
    EXPECT_TRUE(trait("GatedShown").appliesTo(withPlayer));
}

TEST_F(TraitTypeTest, PropertiesListTheModifiersThenTheTypesOwnText)
{
    const std::string properties = trait("Prosperity").getProperties(ModifierParameters::getDefault());
    const std::string bullet = "<icon texture='GUI/Bullet'/>";
    const std::string green = "<style color='GUI/Green'/>";
    const std::string plain = "<style color='Default'/>";
    EXPECT_EQ(properties, bullet + green + "+1.0" + plain +
                              " <icon texture='Icons/Attributes/Influence' height='20'/> influence<br/>" + bullet +
                              green + "+1.0" + plain +
                              " <icon texture='Icons/Attributes/Loyalty' height='20'/> loyalty<br/>Counts towards the owner's influence each turn.");
    EXPECT_EQ(trait("Plain").getProperties(ModifierParameters::getDefault()), "");
}

TEST_F(TraitTypeTest, AreasAreReadWithTheirRadii)
{
    const auto& areas = trait("Zoned").getAreaList(TraitType::AreaList::Areas).getAreas();
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0]->getAffects(), brennix::world::Area::Affects::Unit);
    EXPECT_EQ(areas[0]->getExcludeRadius(), 0);
    // The area's own Radius modifiers act on its radius.
    EXPECT_EQ(areas[0]->getRadius(ModifierParameters::getDefault()), 3);
    // A range without a rank: the nearest integer to 2 x min - max, here -1, which no area can
    // have: it counts as 0.
    EXPECT_EQ(areas[1]->getRadius(ModifierParameters::getDefault()), 0);
    EXPECT_EQ(trait("Zoned").getAreaList(TraitType::AreaList::OnTileEntered).getAreas().size(), 1u);
}
