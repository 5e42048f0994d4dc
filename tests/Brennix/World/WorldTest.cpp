#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/City/CityTypeManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Parameter/Option.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

using brennix::test::DataDirectory;
using brennix::test::TestWorld;
using brennix::world::TraitType;
using brennix::world::Upgrade;

namespace {

template <typename Manager>
std::vector<std::string> namesOf(const Manager& manager)
{
    std::vector<std::string> names;
    for (const auto* resource : manager.getAll()) {
        names.push_back(resource->getName());
    }
    return names;
}

} // namespace

TEST(World, LoadsTheProjectDataSortedAndChecksummed)
{
    ferun::test::LogCapture log;
    TestWorld world;
    EXPECT_TRUE(world->isDataLoaded());
    EXPECT_TRUE(world->getTraitTypeManager().isLoaded());
    EXPECT_TRUE(world->getUpgradeManager().isLoaded());

    // Every trait the rules look up by name is there, loaded, in the order of their shown names.
    for (const char* name : {"Broken", "Shaken", "Damaged", "Capturable", "Headquarters", "Hero", "Flyer",
                             "Invulnerable", "Artefact", "Fortification", "Melee", "Uncommon", "Amphibious"}) {
        const TraitType* type = world->getTraitTypeManager().find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->isLoaded()) << name;
    }
    const auto traits = namesOf(world->getTraitTypeManager());
    std::vector<std::string> shown;
    for (const TraitType* type : world->getTraitTypeManager().getAll()) {
        shown.push_back(type->getLocalizedName());
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << testing::PrintToString(shown);
    EXPECT_EQ(namesOf(world->getUpgradeManager()),
              (std::vector<std::string>{"Beta/Adrenal", "EclipseHalvorenites/ArcaneVistrel", "Alpha/Ballistics", "Zubs/BigChoppas",
                                        "EclipseHalvorenites/Bloated", "Beta/Carapace", "Beta/Chitin", "Alpha/CropRotation",
                                        "EclipseHalvorenites/CrystallineBody", "Alpha/Drill", "Beta/Enzymes", "Beta/Fecundity",
                                        "Alpha/FieldMedicine", "Zubs/Grog", "Beta/Hivemind", "Alpha/Irrigation", "Alpha/Logistics",
                                        "Zubs/Looting", "Zubs/LoudShamans", "Alpha/Masonry", "EclipseHalvorenites/Mechanoid",
                                        "Zubs/Scavenging", "Zubs/ScrapArmour", "Alpha/Smelting", "Beta/Spines", "Zubs/Stampede",
                                        "Beta/Symbiosis", "EclipseHalvorenites/TemporalDistortion", "Zubs/WarPaint",
                                        "EclipseHalvorenites/WarpFrenzy"}));

    // The registries' own blueprints.
    EXPECT_EQ(world->getTraitTypeManager().getFallbackName(), "Unknown");
    EXPECT_EQ(world->getUpgradeManager().getCostCompletionFactor(), 0.5);
    ASSERT_EQ(world->getFactionManager().getColors().size(), 16u);
    EXPECT_EQ(world->getFactionManager().getColors()[1].name, "Evil Vrox Scarlet");
    EXPECT_EQ(world->getFactionManager().getColors()[1].color, ferun::core::Vector(0.72f, 0.08f, 0.1f, 1.0f));
    EXPECT_EQ(world->getUnitTypeManager().getDefaultModifiers().getModifiers().size(), 1u);
    EXPECT_EQ(world->getWorldParameters().getPaceModifier(), 1.0); // No choice stored: the last pace.

    // The game's other definitions, each registry loaded and in shown-name order.
    EXPECT_EQ(namesOf(world->getFactionManager()), (std::vector<std::string>{"Alpha", "Beta", "Brannockhelder", "Morvrins", "Oravi", "Ossurns", "Zubs", "None", "Random", "Spectator", "Neutral"}));
    EXPECT_EQ(namesOf(world->getCityTypeManager()), (std::vector<std::string>{"Neutral", "Beta", "Alpha", "Brannockhelder", "Oravi", "Zubs"}));
    EXPECT_EQ(namesOf(world->getWeaponTypeManager()), (std::vector<std::string>{"Claws", "DemolitionCharge", "Flamer", "FragGrenade",
                                                                               "FusionBeam", "Lasgun", "Rifle", "Rockets"}));
    // Item names carry their rarity colour, which comes first in the shown name.
    EXPECT_EQ(namesOf(world->getItemTypeManager()), (std::vector<std::string>{"Relic", "Medkit"}));
    // With the Compact's outpost headquarters, settler, tower and medic, the wandering
    // Boneharrower and the units and the free city that quests bring onto the map, the Zubs'
    // warband and the Morvrins' burrower and tunnel, the spawn a champion of the eclipse becomes,
    // the Compact's engineer and the strongpoint it raises, the Oravi wayfarer, and the Oravi and
    // Zubs headquarters, the Brood's swarmling, ravager and seeder and the Zubs' squatters and
    // smasha; the Compact's chapel, the Brood's four buildings and the Zubs' four beside the
    // headquarters and constructions; the features with the cluster mines, the bazaar, the
    // three newer factions' city grounds, the stasimor dome, the smoke screen, the gravity waves
    // and the wreck.
    EXPECT_EQ(world->getUnitTypeManager().getAll().size(), 37u);
    EXPECT_EQ(world->getBuildingTypeManager().getAll().size(), 23u);
    EXPECT_EQ(world->getFeatureTypeManager().getAll().size(), 42u);
    EXPECT_TRUE(world->getUnitTypeManager().isLoaded());
    EXPECT_TRUE(world->getFeatureTypeManager().isLoaded());

    const Upgrade& ballistics = world->getUpgradeManager().get("Alpha/Ballistics", false);
    ASSERT_EQ(ballistics.getRequiredUpgradeList().size(), 1u);
    EXPECT_EQ(ballistics.getRequiredUpgradeList()[0], &world->getUpgradeManager().get("Alpha/Smelting", false));

    EXPECT_NE(world->getDataChecksum(), 0u);
    EXPECT_TRUE(log.contains("World data checksum: " + std::to_string(world->getDataChecksum())));
    EXPECT_EQ(ferun::test::getWarnings(log), std::vector<std::string>());
}

TEST(World, ThreadCountChangesNeitherTheOrderNorTheChecksum)
{
    TestWorld::Options options;
    options.threads = 1;
    TestWorld one(options);
    for (const unsigned threads : {2u, 7u}) {
        options.threads = threads;
        TestWorld other(options);
        EXPECT_EQ(other->getDataChecksum(), one->getDataChecksum()) << threads;
        EXPECT_EQ(namesOf(other->getTraitTypeManager()), namesOf(one->getTraitTypeManager())) << threads;
        EXPECT_EQ(namesOf(other->getBlueprintManager()), namesOf(one->getBlueprintManager())) << threads;
    }
}

TEST(World, ALargeModLoadsTheSameOnAnyNumberOfWorkers)
{
    // Enough files that the load is spread over the shared pool's workers.
    DataDirectory mod;
    const std::string command = "sh '" + (brennix::test::getTestDataDirectory() / "write-synthetic-types.sh").string() +
                                "' '" + mod.getPath().string() + "' 300";
    ASSERT_EQ(std::system(command.c_str()), 0);
    TestWorld::Options options;
    options.mods = {mod.getPath()};
    options.threads = 1;
    TestWorld one(options);
    // The mod's 100 upgrades beside the game's 30.
    ASSERT_EQ(one->getUpgradeManager().getAll().size(), 130u);
    for (const unsigned threads : {2u, 7u}) {
        options.threads = threads;
        TestWorld other(options);
        EXPECT_EQ(other->getDataChecksum(), one->getDataChecksum()) << threads;
        EXPECT_EQ(namesOf(other->getTraitTypeManager()), namesOf(one->getTraitTypeManager())) << threads;
        EXPECT_EQ(namesOf(other->getUpgradeManager()), namesOf(one->getUpgradeManager())) << threads;
        const Upgrade& last = other->getUpgradeManager().get("Synthetic29/Upgrade299", false);
        ASSERT_EQ(last.getRequiredUpgradeList().size(), 1u) << threads;
        EXPECT_EQ(last.getRequiredUpgradeList()[0]->getName(), "Synthetic26/Upgrade296") << threads;
        // Only read from now on: lookups by name take no lock.
        EXPECT_TRUE(other->getTraitTypeManager().isPublished()) << threads;
        EXPECT_TRUE(other->getBlueprintManager().isPublished()) << threads;
        EXPECT_TRUE(other->getActionTypeManager().isPublished()) << threads;
        EXPECT_TRUE(other->getQuestTypeManager().isPublished()) << threads;
    }
}

TEST(World, WarningsComeInTheOrderOfOneThreadOnAnyNumberOfWorkers)
{
    // Enough files for the pool's workers, and in several registries types that warn while they
    // load (missing traits, one named by two types; extensions without a base file) and while
    // the lists are sorted (names without a text).
    DataDirectory mod;
    const std::string command = "sh '" + (brennix::test::getTestDataDirectory() / "write-synthetic-types.sh").string() +
                                "' '" + mod.getPath().string() + "' 300";
    ASSERT_EQ(std::system(command.c_str()), 0);
    mod.write("Traits/Warn/First.xml", "<trait><traits><trait name=\"GoneA\"/><trait name=\"GoneB\"/></traits></trait>");
    mod.write("Traits/Warn/Orphan.xml.ext", "<trait/>");
    mod.write("Traits/Warn/Second.xml", "<trait><traits><trait name=\"GoneB\"/><trait name=\"GoneC\"/></traits></trait>");
    mod.write("Upgrades/Warn/Orphan.xml.ext", "<upgrade/>");
    mod.write("Weapons/Orphan.xml.ext", "<weapon/>");
    mod.write("Items/Orphan.xml.ext", "<item/>");
    TestWorld::Options options;
    options.mods = {mod.getPath()};
    const auto warningsWith = [&options](unsigned threads) {
        ferun::test::LogCapture log;
        options.threads = threads;
        {
            TestWorld world(options);
            EXPECT_TRUE(world->isDataLoaded()) << threads;
        }
        return ferun::test::getWarnings(log);
    };
    const std::vector<std::string> one = warningsWith(1);
    // The loads' warnings in the registries' order and each registry's list order, a missing
    // name's at its first type; then the sorts' (texts missing); then, as the world goes, every
    // missing name once more.
    const std::vector<std::string> loads{"Extension is without base file \"Warn/Orphan\".",
                                         "\"GoneA\" does not exist. Using fallback \"Unknown\".",
                                         "\"GoneB\" does not exist. Using fallback \"Unknown\".",
                                         "Extension is without base file \"Warn/Orphan\".",
                                         "\"GoneC\" does not exist. Using fallback \"Unknown\".",
                                         "Extension is without base file \"Orphan\".",
                                         "Extension is without base file \"Orphan\"."};
    ASSERT_GT(one.size(), loads.size());
    EXPECT_EQ(std::vector<std::string>(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(loads.size())), loads);
    const auto sorts = std::find_if(one.begin() + static_cast<std::ptrdiff_t>(loads.size()), one.end(), [](const std::string& line) {
        return !ferun::test::endsWith(line, "does not exist. Using fallback \"Generic/Missing\".");
    });
    EXPECT_NE(sorts, one.begin() + static_cast<std::ptrdiff_t>(loads.size()));
    const std::vector<std::string> rest(sorts, one.end());
    std::vector<std::string> gone;
    std::copy_if(rest.begin(), rest.end(), std::back_inserter(gone),
                 [](const std::string& line) { return line.rfind("\"Gone", 0) == 0; });
    EXPECT_EQ(gone, (std::vector<std::string>{"\"GoneA\" not found.", "\"GoneB\" not found.", "\"GoneC\" not found."}));
    for (const std::string& line : rest) {
        EXPECT_TRUE(ferun::test::endsWith(line, "\" not found.")) << line;
    }
    // Several times, as a fault here would show only when the workers happen to meet it.
    for (const unsigned threads : {2u, 8u, 8u, 8u}) {
        EXPECT_EQ(warningsWith(threads), one) << threads;
    }
}

TEST(World, ModsReplaceAndExtendTheBaseData)
{
    ferun::test::LogCapture log;
    TestWorld::Options options;
    options.mods = {brennix::test::getTestDataDirectory() / "Mods" / "Override"};
    TestWorld world(options);

    // The mod's Hero replaces the base file, and the mod's extension adds to it.
    const TraitType& hero = world->getTraitTypeManager().get("Hero", false);
    EXPECT_EQ(hero.getIcon(), "Icons/Mods/Override/Hero");
    EXPECT_EQ(hero.getCategory(), brennix::world::TraitCategory::Buff);
    EXPECT_EQ(hero.getRankMax(), 2);
    EXPECT_FALSE(hero.getPerTurnModifiers().isEmpty());
    EXPECT_EQ(hero.getPath().filename(), "Hero.xml");
    EXPECT_NE(hero.getPath().string().find("Override"), std::string::npos);

    // An extension without a base file: a warning, and a type that never fills.
    const TraitType& orphan = world->getTraitTypeManager().get("Orphan", false);
    EXPECT_EQ(orphan.getRankMax(), 0);
    // Its name has no text either: the language's fallback stands in when the list is sorted.
    EXPECT_EQ(ferun::test::getWarnings(log),
              (std::vector<std::string>{"Extension is without base file \"Orphan\".",
                                        "\"Traits/Orphan\" does not exist. Using fallback \"Generic/Missing\"."}));

    // Different bytes, different checksum.
    TestWorld base;
    EXPECT_NE(world->getDataChecksum(), base->getDataChecksum());
}

TEST(World, AFailingTypeStopsTheLoadWithItsNameAndNothingCountsAsLoaded)
{
    struct Case {
        std::string file;
        std::string content;
        std::string type;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"Traits/Bad.xml", "<trait colour=\"red\"/>", "Traits/Bad", "Invalid node \"colour\"."},
        {"Traits/Bad.xml", "<upgrade/>", "Traits/Bad", "Expected \"trait\" instead of \"upgrade\"."},
        {"Traits/Bad.xml", "<trait category=\"buff\"/>", "Traits/Bad", "Invalid category: \"buff\""},
        {"Traits/Bad.xml", "<trait visibilityCategory=\"Units\"/>", "Traits/Bad", "Invalid visibilityCategory: \"Units\""},
        {"Traits/Bad.xml", "<trait><modifiers><modifier><effects><Armor add=\"1\"/></effects></modifier></modifiers></trait>",
         "Traits/Bad", "Invalid effect: \"Armor\"."},
        {"Traits/Bad.xml", "<trait><modifiers><modifier><effect/></modifier></modifiers></trait>", "Traits/Bad",
         "Invalid element \"effect\""},
        {"Traits/Bad.xml", "<trait><modifiers endure=\"yes\"/></trait>", "Traits/Bad",
         "conversion of data to type \"b\" failed"},
        {"Traits/Bad.xml", "<trait><targetConditions><sky/></targetConditions></trait>", "Traits/Bad",
         "Invalid condition \"sky\"."},
        {"Traits/Bad.xml", "<trait><areas><area affects=\"Sky\"/></areas></trait>", "Traits/Bad", "Invalid affects \"Sky\"."},
        {"Upgrades/Bad.xml", "<upgrade><requiredUpgrades><technology name=\"Alpha/Smelting\"/></requiredUpgrades></upgrade>",
         "Upgrades/Bad", "Bad.xml: Invalid upgrade \"technology\""},
        {"Upgrades/Bad.xml", "<upgrade><requiredUpgrades><upgrade name=\"Alpha/Nothing\"/></requiredUpgrades></upgrade>",
         "Upgrades/Bad", "\"Alpha/Nothing\" does not exist."},
    };
    for (const Case& testCase : cases) {
        DataDirectory mod;
        mod.write(testCase.file, testCase.content);
        TestWorld::Options options;
        options.mods = {mod.getPath()};
        options.load = false;
        TestWorld world(options);
        const std::vector<std::string> chain = world.loadFailure();
        ASSERT_GE(chain.size(), 3u) << testCase.content;
        EXPECT_TRUE(ferun::test::endsWith(chain[0], "Failed to load \"" + testCase.type + "\".")) << chain[0];
        EXPECT_NE(chain[1].find("Failed to load resource \"" + testCase.type.substr(testCase.type.find('/') + 1) + "\""),
                  std::string::npos)
            << chain[1];
        EXPECT_NE(chain.back().find(testCase.failure), std::string::npos) << testCase.content << "\n" << chain.back();
        EXPECT_FALSE(world->isDataLoaded());
        // Upgrades load before traits: a failing trait leaves the upgrades loaded, a failing
        // upgrade leaves the traits unread; the failing registry never counts as loaded.
        const bool traitFailed = testCase.type.rfind("Traits/", 0) == 0;
        EXPECT_FALSE(world->getTraitTypeManager().isLoaded()) << testCase.content;
        EXPECT_EQ(world->getUpgradeManager().isLoaded(), traitFailed) << testCase.content;
    }
}

TEST(World, RegistryBlueprintKeysAreTheRegistrysOwn)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"UnitTypeManager.xml", "<unitTypeManager fallback=\"Infantry\"/>"},
        {"CityTypeManager.xml", "<cityTypeManager fallback=\"Town\"/>"},
        {"FactionManager.xml", "<factionManager fallback=\"Neutral\"/>"},
        {"UpgradeManager.xml", "<upgradeManager discount=\"0.5\"/>"},
        {"TraitTypeManager.xml", "<traitTypeManager colors=\"1\"/>"},
    };
    for (const auto& [file, content] : cases) {
        DataDirectory mod;
        mod.write("Blueprints/" + file, content);
        TestWorld::Options options;
        options.mods = {mod.getPath()};
        options.load = false;
        TestWorld world(options);
        const std::vector<std::string> chain = world.loadFailure();
        ASSERT_FALSE(chain.empty()) << content;
        EXPECT_TRUE(ferun::test::endsWith(chain.back(), "Invalid node \"" +
                                                           content.substr(content.find(' ') + 1, content.find('=') - content.find(' ') - 1) +
                                                           "\"."))
            << chain.back();
        EXPECT_FALSE(world->isDataLoaded());
    }
}

TEST(World, MissingNamesFallBackOnceAndAreReportedAtTheEnd)
{
    ferun::test::LogCapture log;
    {
        TestWorld world;
        const TraitType& unknown = world->getTraitTypeManager().get("Unknown", false);
        EXPECT_EQ(&world->getTraitTypeManager().get("Gone", true), &unknown);
        EXPECT_EQ(&world->getTraitTypeManager().get("Gone", true), &unknown);
        // Registries without a fallback answer a missing name with the exception.
        EXPECT_TRUE(ferun::test::endsWith(
            ferun::test::messageOf([&] { world->getUpgradeManager().get("Alpha/Gone", true); }),
            "\"Alpha/Gone\" does not exist."));
    }
    EXPECT_EQ(ferun::test::getWarnings(log),
              (std::vector<std::string>{"\"Gone\" does not exist. Using fallback \"Unknown\".", "\"Gone\" not found."}));
}

TEST(World, AMissingRegistryBlueprintIsWarnedAbout)
{
    ferun::test::LogCapture log;
    DataDirectory mod;
    mod.write("Blueprints/WorldParameters.xml", "<worldParameters/>");
    TestWorld::Options options;
    options.withBaseData = false;
    options.mods = {mod.getPath()};
    options.load = false;
    TestWorld world(options);
    // The parameters' lists stay empty: choosing from them is the assertion.
    const std::vector<std::string> chain = world.loadFailure();
    ASSERT_FALSE(chain.empty());
    EXPECT_TRUE(ferun::test::endsWith(chain.back(), "Assertion \"!options.empty()\" failed.")) << chain.back();
    const std::vector<std::string> warnings = ferun::test::getWarnings(log);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.front(), "Blueprint \"BuildingTypeManager\" not found.");
}

namespace {

// The text with the first occurrence of one piece replaced.
std::string replacing(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    FERUN_ASSERT(at != std::string::npos);
    return text.replace(at, from.size(), to);
}

// One of the project's definitions with one piece of its text replaced, as a mod would ship it.
std::string definitionWith(const std::string& file, const std::string& from, const std::string& to)
{
    std::string text = ferun::test::readFile(brennix::test::getDataDirectory() / "World" / file);
    text.erase(0, text.find('\n') + 1);
    return replacing(std::move(text), from, to);
}

std::string trooperWith(const std::string& from, const std::string& to)
{
    return definitionWith("Units/Alpha/Trooper.xml", from, to);
}

// A trait whose one list holds the given effects.
std::string traitWith(const std::string& list, const std::string& effects, const std::string& attributes = {})
{
    return "<trait category=\"Buff\" " + attributes + "><" + list + "><modifier><effects>" + effects +
           "</effects></modifier></" + list + "></trait>";
}

std::string repeated(const std::string& element, std::size_t count)
{
    std::string text;
    text.reserve(element.size() * count);
    for (std::size_t index = 0; index < count; ++index) {
        text += element;
    }
    return text;
}

} // namespace

TEST(World, HostileDefinitionsAreRefusedNamingTheFileAndTheValue)
{
    struct Case {
        std::string file;
        std::string content;
        std::string failure;
    };
    const std::string slots = "<itemSlots base=\"2\"/>";
    const std::string weapons = "<weapon name=\"Rifle\"/>";
    const std::vector<Case> cases = {
        // Slot counts that would size every unit's vectors.
        {"Units/Alpha/Trooper.xml", trooperWith(slots, "<itemSlots base=\"3e8\"/>"), "ItemSlots base 3e8 is beyond"},
        {"Units/Alpha/Trooper.xml", trooperWith(slots, "<itemSlots base=\"1e10\"/>"), "ItemSlots base 1e10 is beyond"},
        {"Units/Alpha/Trooper.xml", trooperWith(slots, "<itemSlots add=\"-1e12\"/>"), "ItemSlots add -1e12 is beyond"},
        {"Units/Alpha/Trooper.xml", trooperWith(slots, "<cargoSlots base=\"65\"/>"), "CargoSlots base 65 is beyond"},
        // Lists: a million entries built here, and one past the weapons a unit may carry.
        {"Units/Alpha/Trooper.xml", trooperWith(weapons, repeated(weapons, 1000000)),
         "the element \"weapons\" has more than 65536 children"},
        {"Units/Alpha/Trooper.xml", trooperWith(weapons, repeated(weapons, 2000)),
         "The element \"weapons\" has 2003 children, more than the 1024 allowed."},
        {"Units/Alpha/Trooper.xml", trooperWith(weapons, repeated(weapons, 30)), "more than 32 weapons"},
        {"Traits/Deep.xml", "<trait>" + repeated("<a>", 300) + repeated("</a>", 300) + "</trait>",
         "elements nested too deeply"},
        // Counts and distances of integers, and numbers that are none.
        {"Units/Alpha/Trooper.xml", trooperWith("idleAnimationCount=\"2\"", "idleAnimationCount=\"4000000000\""),
         "\"idleAnimationCount\" is 4000000000, beyond the limit of 65536"},
        {"Units/Alpha/Trooper.xml", trooperWith("affects=\"Unit\" radius=\"1\"", "affects=\"Unit\" radius=\"100000\""),
         "Invalid radius 100000: beyond the limit of 65536."},
        {"Units/Alpha/Trooper.xml", trooperWith("affects=\"Unit\" radius=\"1\"", "affects=\"Unit\" radiusMax=\"-2000000000\""),
         "Invalid radiusMax -2000000000"},
        {"Units/Alpha/Trooper.xml", trooperWith("spawnWeight=\"4\"", "spawnWeight=\"-99999999999\""),
         "conversion of data to type"},
        {"Units/Alpha/Trooper.xml", trooperWith("<unit productionWeight=\"3\" spawnWeight=\"4\">", "<unit strengthModifier=\"nan\">"),
         "conversion of data to type"},
        {"Units/Alpha/Trooper.xml", trooperWith("<unit productionWeight=\"3\" spawnWeight=\"4\">", "<unit strengthModifier=\"inf\">"),
         "conversion of data to type"},
        {"Units/Alpha/Trooper.xml", trooperWith(weapons, "<weapon name=\"Rifle\" count=\"1000000\"/>"),
         "\"count\" is 1000000, beyond the limit of 65536"},
        // A reference to nothing.
        {"Units/Alpha/Trooper.xml", trooperWith(weapons, "<weapon name=\"Rifle\" requiredUpgrade=\"Alpha/NoSuchUpgrade\"/>"),
         "\"Alpha/NoSuchUpgrade\" does not exist."},
        // A blueprint the weapon cannot be shown without, named as none: in the weapon's own
        // model and in a unit's change of it.
        {"Weapons/Rifle.xml",
         definitionWith("Weapons/Rifle.xml", "projectilesBlueprint=\"Effects/RifleProjectiles\"", "projectilesBlueprint=\"\""),
         "\"projectilesBlueprint\" names no blueprint"},
        {"Units/Alpha/Trooper.xml",
         trooperWith(weapons, "<weapon name=\"Rifle\"><model><projectileWeapon projectilesEmitterBlueprint=\"\"/></model></weapon>"),
         "\"projectilesEmitterBlueprint\" names no blueprint"},
        {"Weapons/Flamer.xml", definitionWith("Weapons/Flamer.xml", "<flamerWeapon ", "<flamerWeapon flamesBlueprint=\"\" "),
         "\"flamesBlueprint\" names no blueprint"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.failure);
        DataDirectory mod;
        mod.write(testCase.file, testCase.content);
        TestWorld::Options options;
        options.mods = {mod.getPath()};
        options.load = false;
        TestWorld world(options);
        const std::vector<std::string> chain = world.loadFailure();
        ASSERT_GE(chain.size(), 2u);
        const std::string file = (mod.getPath() / "World" / testCase.file).string();
        EXPECT_TRUE(std::any_of(chain.begin(), chain.end(),
                                [&file](const std::string& text) { return text.find(file) != std::string::npos; }))
            << chain[1];
        EXPECT_NE(chain.back().find(testCase.failure), std::string::npos) << chain.back();
        EXPECT_FALSE(world->isDataLoaded());
    }
}

TEST(World, SelfReferencingDefinitionsAreRefusedOrPlayOn)
{
    // Each definition names itself, directly or through another: the mod is either refused with its
    // file named or its game plays on. Trait lists that lead back to adding a trait are refused
    // with the given words.
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::string name;
        std::string refusal = {};
    };
    const std::string upgradeHead = "<upgrade position=\"1\" reportSound=\"Interface/ResearchComplete\"><requiredUpgrades>";
    const std::string upgradeTail = "</requiredUpgrades></upgrade>";
    // Troopers that spawn troopers stand side by side, and the aura of each gives the others
    // Disciplined: the lists of Disciplined then name it again.
    const std::pair<std::string, std::string> spawning = {
        "Units/Alpha/Trooper.xml",
        trooperWith("<cycleWeapon", "<spawnUnits unit=\"Alpha/Trooper\" countMax=\"2\" cooldown=\"1\"/><cycleWeapon")};
    // Grassland, the most common ground, holds Disciplined: its lists act on every unit that
    // steps onto it.
    const std::pair<std::string, std::string> ground = {
        "Features/Grassland.xml",
        definitionWith("Features/Grassland.xml", "</feature>",
                       "<traits><trait name=\"Disciplined\"/></traits></feature>")};
    const std::vector<Case> cases = {
        {{{"Upgrades/Alpha/Smelting.xml", upgradeHead + "<upgrade name=\"Alpha/Smelting\"/>" + upgradeTail}},
         "an upgrade that requires itself"},
        {{{"Upgrades/Alpha/Smelting.xml", upgradeHead + "<upgrade name=\"Alpha/Ballistics\"/>" + upgradeTail},
          {"Upgrades/Alpha/Ballistics.xml", upgradeHead + "<upgrade name=\"Alpha/Smelting\"/>" + upgradeTail}},
         "two upgrades that require each other"},
        {{{"Traits/Disciplined.xml",
           "<trait category=\"Buff\"><modifiers><modifier><effects><morale add=\"1\"/><addTrait name=\"Disciplined\"/>"
           "</effects></modifier></modifiers></trait>"}},
         "a trait that adds itself"},
        {{{"Units/Alpha/Trooper.xml",
           trooperWith("<cycleWeapon", "<spawnUnits unit=\"Alpha/Trooper\" countMax=\"2\" cooldown=\"1\"/><cycleWeapon")}},
         "a unit that spawns its own kind"},
        {{{"Traits/Disciplined.xml", traitWith("onTraitAddedModifiers", "<addTrait name=\"Disciplined\"/>")}, spawning},
         "a trait that adds itself as it arrives",
         "lead back to adding it: \"Disciplined\" added, then \"Disciplined\" added."},
        {{{"Traits/Disciplined.xml", traitWith("onTraitAddedModifiers", "<addTrait name=\"Inspiring\"/>")},
          {"Traits/Inspiring.xml", traitWith("onTraitAddedModifiers", "<addTrait name=\"Disciplined\"/>")},
          spawning},
         "two traits that add each other as they arrive",
         "\"Disciplined\" added, then \"Inspiring\" added, then \"Disciplined\" added."},
        // Through a departure: Disciplined removes Inspiring, whose departure brings Relentless,
        // whose arrival brings Disciplined.
        {{{"Traits/Disciplined.xml", traitWith("onTraitAddedModifiers", "<removeTrait name=\"Inspiring\"/>")},
          {"Traits/Inspiring.xml", traitWith("onTraitRemovedModifiers", "<addTrait name=\"Relentless\"/>")},
          {"Traits/Relentless.xml", traitWith("onTraitAddedModifiers", "<addTrait name=\"Disciplined\"/>")},
          spawning},
         "three traits whose arrivals and departures come round",
         "\"Disciplined\" added, then \"Inspiring\" removed, then \"Relentless\" added, then \"Disciplined\" added."},
        {{{"Traits/Disciplined.xml", traitWith("onTraitAddedModifiers", "<removeTrait name=\"Disciplined\"/>")},
          spawning},
         "a trait that removes itself as it arrives"},
        // Removals alone end: each takes a trait that is there.
        {{{"Traits/Disciplined.xml",
           traitWith("onTraitRemovedModifiers", "<removeTrait name=\"Disciplined\"/>")},
          {spawning.first, replacing(spawning.second, "<addTrait name=\"Disciplined\"/>",
                                     "<addTrait name=\"Disciplined\" duration=\"1\"/>")}},
         "a trait that removes itself as it leaves"},
        {{{"Traits/Disciplined.xml",
           traitWith("onTraitRemovedModifiers", "<addTrait name=\"Disciplined\" duration=\"1\"/>")},
          {spawning.first, replacing(spawning.second, "<addTrait name=\"Disciplined\"/>",
                                     "<addTrait name=\"Disciplined\" duration=\"1\"/>")}},
         "a trait that puts itself back as it leaves"},
        {{{"Traits/Disciplined.xml",
           traitWith("onTileEnteredModifiers", "<addTrait name=\"Disciplined\"/>", "stacking=\"1\"")},
          ground},
         "a stacking ground trait that adds itself at every step"},
        {{{"Traits/Disciplined.xml",
           "<trait category=\"Buff\"><onTileEntered><area affects=\"Unit\" radius=\"2\"><modifiers><modifier><effects>"
           "<addTrait name=\"Disciplined\"/></effects></modifier></modifiers></area></onTileEntered></trait>"},
          ground},
         "a ground trait that gives itself around at every step"},
        // Types that name each other.
        {{{"Units/Alpha/Trooper.xml",
           trooperWith("<cycleWeapon", "<spawnUnits unit=\"Alpha/Flyer\" countMax=\"2\" cooldown=\"1\"/><cycleWeapon")},
          {"Units/Alpha/Flyer.xml",
           definitionWith("Units/Alpha/Flyer.xml", "</actions>",
                          "<spawnUnits unit=\"Alpha/Trooper\" countMax=\"2\" cooldown=\"1\"/></actions>")}},
         "two units that spawn each other"},
        {{{"Buildings/Alpha/Construction.xml",
           definitionWith("Buildings/Alpha/Construction.xml", "<rushProduction/>",
                          "<constructBuilding building=\"Alpha/Construction\"/><rushProduction/>")}},
         "a building that constructs its own kind"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        DataDirectory mod;
        for (const auto& [file, content] : testCase.files) {
            mod.write(file, content);
        }
        TestWorld::Options options;
        options.mods = {mod.getPath()};
        options.load = false;
        TestWorld world(options);
        const std::vector<std::string> chain = world.loadFailure();
        EXPECT_EQ(chain.empty(), testCase.refusal.empty()) << testing::PrintToString(chain);
        if (!chain.empty()) {
            const std::string file = (mod.getPath() / "World" / testCase.files.front().first).string();
            EXPECT_TRUE(std::any_of(chain.begin(), chain.end(),
                                    [&file](const std::string& text) { return text.find(file) != std::string::npos; }))
                << chain.back();
            EXPECT_NE(chain.back().find(testCase.refusal), std::string::npos) << chain.back();
            EXPECT_FALSE(world->isDataLoaded());
            EXPECT_FALSE(world->getTraitTypeManager().isLoaded());
            continue;
        }
        ASSERT_TRUE(world->isDataLoaded());
        brennix::test::WholeGame game(world.get(), {{"Alpha", "Alpha"}, 0, 7, 1});
        for (int turn = 0; turn < 3; ++turn) {
            const brennix::test::WholeGame::TurnOutcome outcome = game.playTurn();
            ASSERT_TRUE(outcome.ended) << outcome.failure;
        }
        // Within a bound of memory: however the definitions name each other, the traits a unit
        // holds and those of the whole world stay few.
        std::size_t traits = 0;
        world->getTraitManager().forEach([&traits](const brennix::world::Trait&) { ++traits; });
        EXPECT_LE(traits, 16384u);
        world->getUnitManager().forEach(
            [](const brennix::world::Unit& unit) { EXPECT_LE(unit.getTraits().getCount(), 64u) << unit.getID(); });
    }
}

TEST(World, AMapSizeOfADefinitionIsBounded)
{
    using brennix::world::parameter::Size;
    for (const char* dimension : {"1e9 1e9", "513 24", "300 300", "32 0", "-32 24", "32.5 24", "32 nan"}) {
        SCOPED_TRACE(dimension);
        const auto option = brennix::test::parseXML("<option dimension=\"" + std::string(dimension) +
                                                    "\" recommendedPlayers=\"2\"/>");
        EXPECT_ANY_THROW(Size(0, *option.begin()));
    }
    const auto largest = brennix::test::parseXML("<option dimension=\"256 256\" recommendedPlayers=\"2\"/>");
    EXPECT_EQ(Size(0, *largest.begin()).getDimension().x, 256.0f);
}

TEST(World, SlotCountsPastTheCapAtPlayAreTheCapAndTheGamePlaysOn)
{
    // The definition's own value is small and the sum huge (or no number at all): the game plays
    // on with every unit's slots within the cap.
    DataDirectory mod;
    std::string trooper = trooperWith("<itemSlots base=\"2\"/>", "<itemSlots base=\"2\" mul=\"1e300\"/>");
    const std::string required = "<cargoSlotsRequired base=\"1\"/>";
    trooper.replace(trooper.find(required), required.size(), "<cargoSlotsRequired base=\"nan\" add=\"inf\"/>");
    mod.write("Units/Alpha/Trooper.xml", trooper);
    TestWorld::Options options;
    options.mods = {mod.getPath()};
    TestWorld world(options);
    ASSERT_TRUE(world->isDataLoaded());
    brennix::test::WholeGame game(world.get(), {{"Alpha", "Alpha"}, 0, 7, 1});
    for (int turn = 0; turn < 3; ++turn) {
        const brennix::test::WholeGame::TurnOutcome outcome = game.playTurn();
        ASSERT_TRUE(outcome.ended) << outcome.failure;
    }
    std::size_t troopers = 0;
    world->getUnitManager().forEach([&troopers](const brennix::world::Unit& unit) {
        EXPECT_LE(unit.getItemSlots(), ferun::core::limits::maxUnitSlots);
        EXPECT_LE(unit.getCargoSlotsRequired(), ferun::core::limits::maxUnitSlots);
        if (unit.getType().getName() == "Alpha/Trooper") {
            ++troopers;
            EXPECT_EQ(unit.getItemSlots(), ferun::core::limits::maxUnitSlots);
        }
    });
    EXPECT_GT(troopers, 0u);
}
