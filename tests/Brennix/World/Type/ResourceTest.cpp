#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Language.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

using brennix::test::DataDirectory;
using brennix::test::TestWorld;
using brennix::world::Resource;
using brennix::world::TraitType;

namespace {

// The project's data and a mod of types written to show one thing each.
class ResourceTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mod = std::make_unique<DataDirectory>();
        mod->write("Traits/Decorated.xml", "<trait icon=\"Custom/Badge\" image=\"Images/Badge\" visible=\"0\"/>");
        mod->write("Traits/Neutral/Scout.xml", "<trait dlc=\"Supplement2\"/>");
        mod->write("Traits/Neutral/Deep/Down.xml", "<trait dlc=\"Supplement1\"/>");
        mod->write("Traits/Exotic.xml", "<trait><dlc>Expansion9</dlc></trait>");
        mod->write("Traits/Bearer.xml", R"(<trait>
	<traits>
		<trait name="Hero" rank="2"/>
		<trait name="Melee" rank="many"/>
		<note name="Shaken"/>
		<trait name="Hero" rank="1" requiredUpgrade="Alpha/Smelting"/>
		<trait name="Hero" requiredUpgrade="Alpha/Smelting"/>
		<trait name="Gone"/>
	</traits>
</trait>)");
        mod->write("Upgrades/Strategist.xml",
                   "<upgrade><strategyModifiers><modifier/><modifier/></strategyModifiers></upgrade>");
        TestWorld::Options options;
        options.mods = {mod->getPath()};
        options.load = false;
        world = std::make_unique<TestWorld>(options);
        world->getApplication().getConfiguration().set("World/Supplement1", "0");
        world->getApplication().getLanguage().set("Traits/Decorated", "Badge");
        world->load();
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

std::unique_ptr<DataDirectory> ResourceTest::mod;
std::unique_ptr<TestWorld> ResourceTest::world;

} // namespace

TEST_F(ResourceTest, IconsImagesAndTheirMarkUp)
{
    const TraitType& hero = trait("Hero");
    EXPECT_EQ(hero.getIcon(), "Icons/Traits/Hero");
    EXPECT_EQ(hero.getOverlayIcon(), "Icons/Overlay/Traits/Hero");
    EXPECT_EQ(hero.getImage(), "Images/Compendium");
    const TraitType& decorated = trait("Decorated");
    EXPECT_EQ(decorated.getIcon(), "Icons/Custom/Badge");
    EXPECT_EQ(decorated.getOverlayIcon(), "Icons/Overlay/Custom/Badge");
    EXPECT_EQ(decorated.getImage(), "Images/Badge");
    EXPECT_FALSE(decorated.isVisible());
    EXPECT_TRUE(hero.isVisible());

    struct Case {
        int height;
        std::string color;
        std::string markUp;
    };
    for (const Case& testCase : std::vector<Case>{
             {0, "", "<icon texture='Icons/Traits/Hero'/>"},
             {20, "", "<icon texture='Icons/Traits/Hero' height='20'/>"},
             {0, "GUI/Upgrade", "<icon texture='Icons/Traits/Hero' color='GUI/Upgrade'/>"},
             {-4, "Red", "<icon texture='Icons/Traits/Hero' height='-4' color='Red'/>"},
         }) {
        EXPECT_EQ(hero.getIconText(testCase.height, testCase.color), testCase.markUp);
    }
    EXPECT_EQ(hero.getIconText(""), "<icon texture='Icons/Traits/Hero' height='20'/>");
}

TEST_F(ResourceTest, TextsComeFromTheTypesKeys)
{
    ferun::test::LogCapture log;
    const TraitType& broken = trait("Broken");
    EXPECT_EQ(broken.getLocalizedName(), "Broken");
    EXPECT_EQ(broken.getDescription(), "Morale has collapsed: the unit barely fights and moves slowly.");
    EXPECT_EQ(broken.getFlavor(), "They ran, and nothing could bring them back to the line.");
    // Missing description, flavour and properties texts are empty and say nothing.
    const TraitType& flyer = trait("Flyer");
    EXPECT_EQ(flyer.getFlavor(), "");
    EXPECT_EQ(flyer.findProperties("Traits/Flyer"), "");
    EXPECT_TRUE(ferun::test::getWarnings(log).empty());
    // The hint interface reaches the same name.
    const brennix::world::Hintable& hint = broken;
    EXPECT_EQ(hint.getName(), "Broken");
    EXPECT_EQ(static_cast<const Resource&>(broken).getName(), "Broken");
}

TEST_F(ResourceTest, TraitEntriesMergeByTypeInTheirFirstPlace)
{
    const TraitType& bearer = trait("Bearer");
    const auto& entries = bearer.getTraitEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->type, &trait("Hero"));
    EXPECT_EQ(entries[0]->rank, 2);
    ASSERT_EQ(entries[0]->requiredUpgrades.size(), 1u);
    EXPECT_EQ(entries[0]->requiredUpgrades[0]->getName(), "Alpha/Smelting");
    EXPECT_EQ(entries[1]->type, &trait("Melee"));
    EXPECT_EQ(entries[1]->rank, 0); // Not a number.
    // A name the registry lacks takes its fallback.
    EXPECT_EQ(entries[2]->type, &trait("Unknown"));
    EXPECT_TRUE(bearer.hasTrait("Hero"));
    EXPECT_TRUE(bearer.hasTrait("Unknown"));
    EXPECT_FALSE(bearer.hasTrait("hero"));
    EXPECT_FALSE(bearer.hasTrait("Shaken"));
}

TEST_F(ResourceTest, ContentSwitchesNamePrefixesAndStrategy)
{
    EXPECT_TRUE(trait("Hero").isSupplementEnabled());
    EXPECT_TRUE(trait("Neutral/Scout").isSupplementEnabled());
    EXPECT_FALSE(trait("Neutral/Deep/Down").isSupplementEnabled());
    EXPECT_FALSE(trait("Exotic").isSupplementEnabled());

    EXPECT_EQ(trait("Neutral/Scout").getNamePrefix(), "Neutral");
    EXPECT_EQ(trait("Neutral/Deep/Down").getNamePrefix(), "Neutral");
    EXPECT_EQ(trait("Hero").getNamePrefix(), "");

    EXPECT_EQ((*world)->getUpgradeManager().get("Strategist", false).getStrategyModifiers().getModifiers().size(), 2u);
    EXPECT_TRUE(trait("Hero").getStrategyModifiers().isEmpty());
}

TEST_F(ResourceTest, OrderIsByShownNameThenByResourceName)
{
    brennix::test::TestWorld::Options options;
    options.withBaseData = false;
    options.load = false;
    DataDirectory data;
    for (const char* name : {"B", "A", "C", "D", "E"}) {
        data.write(std::string("Traits/") + name + ".xml", "<trait/>");
    }
    options.mods = {data.getPath()};
    TestWorld small(options);
    ferun::core::Language& language = small.getApplication().getLanguage();
    language.set("Traits/A", "Same");
    language.set("Traits/B", "Same");
    language.set("Traits/C", "Sam");
    language.set("Traits/D", "\xC3\x89tude"); // Bytes above 0x7F order after every ASCII letter.
    language.set("Traits/E", "Zebra");
    const auto& registry = small->getTraitTypeManager();
    const TraitType& a = registry.get("A", false);
    const TraitType& b = registry.get("B", false);
    EXPECT_TRUE(a.compareByName(b));
    EXPECT_FALSE(b.compareByName(a));
    EXPECT_TRUE(registry.get("C", false).compareByName(a)); // A prefix orders first.
    EXPECT_TRUE(registry.get("E", false).compareByName(registry.get("D", false)));
}
