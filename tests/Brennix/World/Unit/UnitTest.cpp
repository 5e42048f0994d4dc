#include "Brennix/Constants.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/NotificationMessage.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Notification/UnitGainedTraitNotification.h"
#include "Brennix/World/Notification/UnitTransformedNotification.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Unit/UnitAction.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Type/Attribute/ValueFormat.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Support/CombatData.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/WeightedChoices.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Core/Random.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// The unit messages of a world, one line each.
class UnitJournal : public UnitListener {
public:
    explicit UnitJournal(World& world) { world.getUnitManager().getListeners().add(*this); }

    void onMessage(const UnitHitpointsChangedMessage& message) override
    {
        lines.push_back("hitpoints " + std::to_string(static_cast<int>(message.getChange())));
    }
    void onMessage(const UnitAttributeUpdatedMessage& message) override
    {
        lines.push_back("attribute " + std::to_string(message.getSourceUnit().getID()));
    }
    void onMessage(const UnitKilledMessage&) override { lines.push_back("killed"); }

    std::vector<std::string> lines;
};

// Squads of ten members of ten hitpoints each, with morale and item slots; "Swarms" makes every
// remaining hitpoint a member. Medics heal and regain morale; Drones have odd point maxima.
void writeUnitTypes(const DataDirectory& data)
{
    data.write("Units/Squad.xml", R"(<unit faction="Testers">
	<group size="10"/>
	<modifiers><modifier><effects><hitpointsMax add="10"/><moraleMax add="20"/><movementMax add="3"/>
		<itemSlots add="3.7"/><cargoSlotsRequired add="1"/><productionCost add="48"/>
		<experienceGainRate add="1"/><levelMax add="5"/></effects></modifier></modifiers>
</unit>)");
    data.write("Units/Medic.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="20"/><movementMax add="2"/>
		<healingRate add="0.25"/><moraleRegeneration add="0.5"/></effects></modifier></modifiers>
</unit>)");
    data.write("Units/Drone.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="5"/><movementMax add="2.6"/><actionPointsMax add="-2"/>
		</effects></modifier></modifiers>
</unit>)");
    data.write("Units/Relic.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="5"/></effects></modifier></modifiers>
	<traits><trait name="Artefact"/></traits>
</unit>)");
    data.write("Units/Prey.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="5"/></effects></modifier></modifiers>
	<traits><trait name="Capturable"/></traits>
</unit>)");
    data.write("Traits/Swarms.xml", R"(<trait/>)");
    data.write("Traits/Swift.xml", R"(<trait>
	<modifiers><modifier><effects><movementMax add="2"/></effects></modifier></modifiers>
</trait>)");
    data.write("Traits/Reinforced.xml", R"(<trait>
	<modifiers><modifier><effects><groupSizeMax add="1"/></effects></modifier></modifiers>
</trait>)");
    data.write("Traits/Hale.xml", R"(<trait>
	<modifiers><modifier><effects><hitpointsMax mul="1"/></effects></modifier></modifiers>
</trait>)");
    data.write("Traits/Frail.xml", R"(<trait>
	<modifiers><modifier><effects><hitpointsMax mul="-1"/></effects></modifier></modifiers>
</trait>)");
    data.write("Traits/Stealthy.xml", R"(<trait>
	<modifiers><modifier><effects><preventEnemyOverwatch add="1"/></effects></modifier></modifiers>
</trait>)");
    data.write("Traits/Steady.xml", R"(<trait>
	<modifiers><modifier><effects><moraleLossFactor add="1"/></effects></modifier></modifiers>
</trait>)");
    // Traits whose lists act at their moments, each by a whole number of hitpoints.
    data.write("Traits/Vengeful.xml", R"(<trait>
	<onCombatSelfModifiers><modifier><effects><hitpoints add="2"/></effects></modifier></onCombatSelfModifiers>
	<onCombatOpponentModifiers><modifier><effects><hitpoints add="-3"/></effects></modifier></onCombatOpponentModifiers>
</trait>)");
    data.write("Traits/Grim.xml", R"(<trait>
	<onEnemyKilledSelfModifiers><modifier><effects><hitpoints add="4"/></effects></modifier></onEnemyKilledSelfModifiers>
</trait>)");
    // With the champion's own 1, a chance of 4 (every boon) and of 0 (none).
    data.write("Traits/Blessed.xml", R"(<trait>
	<modifiers><modifier><effects><boonOfEclipseChance add="3"/></effects></modifier></modifiers>
</trait>)");
    data.write("Traits/Forsaken.xml", R"(<trait>
	<modifiers><modifier><effects><boonOfEclipseChance add="-1"/></effects></modifier></modifiers>
</trait>)");
    data.write("Traits/Quagmire.xml", R"(<trait>
	<onTileEnteredModifiers><modifier><effects><hitpoints add="-4"/></effects></modifier></onTileEnteredModifiers>
</trait>)");
    data.write("Traits/Bracing.xml", R"(<trait>
	<onTraitAddedModifiers><modifier><effects><hitpoints add="-2"/></effects></modifier></onTraitAddedModifiers>
	<onTraitRemovedModifiers><modifier><effects><hitpoints add="1"/></effects></modifier></onTraitRemovedModifiers>
</trait>)");
    const auto hitpointsArea = [](const std::string& list, int amount) {
        return "<" + list + R"(><area affects="Unit" radius="0"><modifiers><modifier><effects><hitpoints add=")" +
               std::to_string(amount) + R"("/></effects></modifier></modifiers></area></)" + list + ">";
    };
    data.write("Traits/Harness.xml", "<trait>" + hitpointsArea("onUnitEmbarked", -1) +
                                         hitpointsArea("onTransportEmbarked", -2) +
                                         hitpointsArea("onUnitDisembarked", 3) + "</trait>");
    data.write("Units/Raider.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="9"/><movementMax add="4"/><actionPointsMax add="1"/></effects></modifier></modifiers>
	<weapons><weapon name="Rifle"/></weapons>
	<actions><move/><attack/></actions>
</unit>)");
    // A long reach beside the rifle's.
    data.write("Weapons/Longshot.xml", R"(<weapon>
	<modifiers><modifier><effects><rangeMax add="3"/><damage add="2"/><accuracy add="6"/><attacks add="1"/></effects></modifier></modifiers>
</weapon>)");
    data.write("Units/Sniper.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="9"/><movementMax add="3"/></effects></modifier></modifiers>
	<weapons><weapon name="Rifle"/><weapon name="Longshot"/></weapons>
	<actions><move/></actions>
</unit>)");
    data.write("Units/Barge.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="100"/><cargoSlots add="2"/></effects></modifier></modifiers>
</unit>)");
    // Armour past its cap, below zero, and a reduction past its own cap.
    data.write("Traits/Armoured.xml", R"(<trait>
	<modifiers><modifier><effects><armor add="15"/></effects></modifier></modifiers>
</trait>)");
    data.write("Traits/Exposed.xml", R"(<trait>
	<modifiers><modifier><effects><armor add="-2"/></effects></modifier></modifiers>
</trait>)");
    data.write("Traits/Stoic.xml", R"(<trait>
	<modifiers><modifier><effects><meleeDamageReduction add="0.95"/></effects></modifier></modifiers>
</trait>)");
    // A warden hallows the ground around it for as long as it stands there.
    data.write("Traits/Hallowed.xml", R"(<trait/>)");
    data.write("Units/Warden.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="10"/><moraleMax add="10"/><movementMax add="3"/></effects></modifier></modifiers>
	<actions><move/><auraOfDiscipline passive="1"><beginTargets><selfTarget><areas>
		<area affects="Tile" radius="1"><modifiers><modifier><effects><addTrait name="Hallowed"/></effects></modifier></modifiers></area>
	</areas></selfTarget></beginTargets></auraOfDiscipline></actions>
</unit>)");
}

// The boons and transformations announced, by trait and unit type name.
class EclipseLog : public NotificationListener {
public:
    explicit EclipseLog(World& world) { world.getNotificationManager().getListeners().add(*this); }

    using NotificationListener::onMessage;
    void onMessage(const NotificationOccuredMessage<UnitGainedTraitNotification>& message) override
    {
        gained.push_back(message.getNotification().getTraitType().getName());
    }
    void onMessage(const NotificationOccuredMessage<UnitTransformedNotification>& message) override
    {
        transformed.push_back(message.getNotification().getNewUnitType().getName());
    }

    std::vector<std::string> gained;
    std::vector<std::string> transformed;
};

// A seed whose first roll of a hundred is 1 or is not, as asked, and, when a type roll is given,
// whose next roll of two is that.
std::uint32_t seedForEclipseRolls(bool transforms, int typeRoll = 0)
{
    for (std::uint32_t seed = 1;; ++seed) {
        ferun::core::Random::Engine engine(seed);
        if ((ferun::core::Random::getInt(engine, 1, 100) == 1) == transforms &&
            (typeRoll == 0 || ferun::core::Random::getInt(engine, 1, 2) == typeRoll)) {
            return seed;
        }
    }
}

class UnitTest : public testing::Test {
protected:
    UnitTest() : world((writeUnitTypes(data), TestMap::makeWorld(data))), map(getWorld(), 9, 9)
    {
        player = &map.addPlayer("Testers");
        enemy = &map.addPlayer("Growers");
        map.finish();
        getWorld().getWorldParameters().setTurn(3);
    }

    World& getWorld() const { return world->get(); }
    // A new unit of the type at full strength on the tile, registered.
    Unit& make(const std::string& type, int column, int row, Player* owner = nullptr) const
    {
        Tile& place = map.tile(column, row);
        auto unit = std::make_unique<Unit>(getWorld().getUnitTypeManager().get(type), owner ? *owner : *player, place,
                                           nullptr);
        return *getWorld().getUnitManager().add(std::move(unit));
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
};

TEST(UnitModelTest, AttributesFoldAddThenBothFactorsThenTheBounds)
{
    struct Case {
        double base, add, mult, mult2, min, max, expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double lowest = -std::numeric_limits<double>::max();
    const double highest = std::numeric_limits<double>::max();
    for (const Case& c : {Case{2, 3, 2, 1.5, lowest, highest, 15}, Case{1, 0, 1, 1, 3, 2, 2},
                          Case{nan, 0, 1, 1, 1, 4, 1}, Case{9, 0, 1, 1, lowest, 5, 5}, Case{-9, 0, 1, 1, -2, highest, -2}}) {
        GenericAttribute<attribute::Armor> attribute(c.base);
        attribute.add = c.add;
        attribute.mult = c.mult;
        attribute.mult2 = c.mult2;
        attribute.min = c.min;
        attribute.max = c.max;
        EXPECT_EQ(attribute.getValue(), c.expected) << c.base << " " << c.min << " " << c.max;
    }
}

TEST(UnitModelTest, LevelsAndTheirExperience)
{
    const std::vector<double> needed{0, 3, 9, 18, 30};
    for (std::size_t level = 0; level < needed.size(); ++level) {
        EXPECT_EQ(Unit::getExperienceForLevel(static_cast<double>(level)), needed[level]);
    }
    for (const auto& [experience, level] : std::vector<std::pair<double, int>>{{0, 0}, {2.99, 0}, {3, 1}, {8.99, 1}, {9, 2}, {18, 3}, {45, 5}}) {
        EXPECT_EQ(Unit::getLevelForExperience(experience), level) << experience;
    }
}

TEST(UnitModelTest, WeightedChoicesReplaceWeightsAndWalkTheirSums)
{
    WeightedChoices<std::string> choices;
    choices.setWeight("b", 100);
    choices.setWeight("a", 50);
    choices.setWeight("b", 30);
    EXPECT_EQ(choices.getSum(), 80);
    EXPECT_EQ(choices.getWeight("b"), 30);
    EXPECT_EQ(choices.pick(0), "a");
    EXPECT_EQ(choices.pick(49), "a");
    EXPECT_EQ(choices.pick(50), "b");
    EXPECT_EQ(choices.pick(79), "b");
}

TEST_F(UnitTest, ANewUnitStartsAtFullStrengthWithItsWeaponsAndSlots)
{
    Unit& squad = make("Squad", 2, 2);
    EXPECT_EQ(squad.getHitpoints(), 100.0);
    EXPECT_EQ(squad.getMorale(), 30.0);
    EXPECT_EQ(squad.getMovement(), 3.0);
    EXPECT_EQ(squad.getActionPoints(), 1.0);
    EXPECT_EQ(squad.getItems().getSlots().size(), 3u);
    EXPECT_EQ(squad.getAvailableLevelUps(), 1u);
    EXPECT_EQ(map.tile(2, 2).getUnit(), &squad);
    EXPECT_EQ(squad.getHomeTile(), &map.tile(2, 2));
    EXPECT_EQ(squad.getCurrentOrder().getAction().getData().baseName, "Idle");

    // A second unit on the same tile leaves the tile showing the first.
    Unit& trooper = make("Trooper", 2, 2);
    EXPECT_EQ(map.tile(2, 2).getUnit(), &squad);
    EXPECT_EQ(trooper.getTile().getID(), map.tile(2, 2).getID());

    const UnitType& alpha = getWorld().getUnitTypeManager().get("Alpha/Trooper");
    Unit& armed = *getWorld().getUnitManager().add(std::make_unique<Unit>(alpha, *player, map.tile(4, 4), nullptr));
    EXPECT_EQ(armed.getWeapons().size(), alpha.getWeapons().size());
    EXPECT_FALSE(armed.getWeapons().empty());
    EXPECT_EQ(armed.getWeapons().front()->findUnit(), &armed);
    armed.createWeapons();
    EXPECT_EQ(armed.getWeapons().size(), alpha.getWeapons().size());
    EXPECT_EQ(armed.getHitpoints(), 8.0 * 5.0);
    EXPECT_EQ(armed.getItems().getSlots().size(), 2u);
}

TEST_F(UnitTest, ArtefactsAreAlwaysCapturableAndTakeNothingFromTheirSurroundings)
{
    Unit& relic = make("Relic", 1, 1);
    ASSERT_NE(relic.getTraits().get("Capturable"), nullptr);
    EXPECT_EQ(relic.getTraits().get("Capturable")->getDuration(), 0.0);
    EXPECT_EQ(relic.getTraits().get("Capturable")->getSourceUnit(), &relic);
    EXPECT_FALSE(relic.getTraits().isIncludingSurroundings());

    Unit& prey = make("Prey", 3, 3);
    EXPECT_EQ(prey.getTraits().find("Capturable"), nullptr);
    EXPECT_TRUE(prey.getTraits().isIncludingSurroundings());
}

TEST_F(UnitTest, MembersFollowTheHitpoints)
{
    Unit& squad = make("Squad", 2, 2);
    struct Case {
        double hitpoints;
        int members;
    };
    for (const Case& c : {Case{95, 10}, Case{91, 10}, Case{90, 9}, Case{0.5, 1}, Case{0, 0}, Case{-4, 0}, Case{150, 10}}) {
        EXPECT_EQ(squad.getGroupSize(c.hitpoints), c.members) << c.hitpoints;
    }
    map.addTrait(squad, "Swarms");
    EXPECT_EQ(squad.getGroupSize(3.2), 4);
    EXPECT_EQ(squad.getGroupSize(95), 10);
}

TEST_F(UnitTest, HitpointChangesReportWhatWasThereAndMarkTheDamage)
{
    Unit& medic = make("Medic", 2, 2);
    UnitJournal journal(getWorld());
    medic.setHitpoints(medic.getHitpoints());
    EXPECT_TRUE(journal.lines.empty());

    medic.setHitpoints(10.0, nullptr, false, false, true);
    medic.setHitpoints(-5.0);
    EXPECT_EQ(medic.getHitpoints(), -5.0);
    EXPECT_EQ(medic.getPreviousHitpoints(), 10.0);
    EXPECT_TRUE(medic.isDamagedThisTurn());
    EXPECT_EQ(medic.getLastHitpointsSource(), &medic);
    const std::string self = std::to_string(medic.getID());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"hitpoints -10", "attribute " + self, "hitpoints -10",
                                                       "attribute " + self}));
    // Below a third of one member's hitpoints the unit is damaged; healed, it is not.
    EXPECT_NE(medic.getTraits().find("Damaged"), nullptr);
    medic.setHitpoints(20.0);
    EXPECT_EQ(medic.getTraits().find("Damaged"), nullptr);
}

TEST_F(UnitTest, AHurtNeutralCreatureAlarmsItsWholeNest)
{
    Player& neutral = map.addPlayer();
    neutral.setNeutral(true);
    Unit& hurt = make("Medic", 2, 2, &neutral);
    Unit& nestmate = make("Medic", 3, 2, &neutral);
    nestmate.setHomeTile(&map.tile(2, 2));
    Unit& stranger = make("Medic", 6, 6, &neutral);
    Unit& attacker = make("Squad", 1, 2);
    hurt.setHitpoints(15.0, &attacker, false, false, true);
    EXPECT_EQ(hurt.getAlertTurns(), 3);
    EXPECT_EQ(nestmate.getAlertTurns(), 3);
    EXPECT_EQ(stranger.getAlertTurns(), 0);
    EXPECT_EQ(hurt.getRoamingRadius(), 6.0);

    // Without a source nobody is alarmed.
    stranger.setHitpoints(15.0);
    EXPECT_EQ(stranger.getAlertTurns(), 0);
}

TEST_F(UnitTest, MoraleLossesAreScaledAndTheStatesFollowTheRatio)
{
    Unit& squad = make("Squad", 2, 2);
    EXPECT_DOUBLE_EQ(squad.getMoraleLossFactor(), 1.0 - 0.83);
    squad.setMorale(squad.getMorale() - 30.0, nullptr);
    // The factor never falls below 0.17: a loss of 30 costs 5.1.
    EXPECT_NEAR(squad.getMorale(), 30.0 - 5.1, 1e-9);
    EXPECT_TRUE(squad.hasMoraleLostThisTurn());

    struct Case {
        double morale;
        bool shaken, broken;
    };
    // Exactly a third is shaken, exactly two thirds neither.
    for (const Case& c : {Case{20.0, false, false}, Case{19.0, true, false}, Case{10.0, true, false}, Case{9.0, false, true},
                          Case{30.0, false, false}}) {
        Unit& probe = make("Squad", 5, 5);
        // "Steady" makes losses count in full, so the morale lands where it is set.
        map.addTrait(probe, "Steady");
        probe.setMorale(c.morale, nullptr);
        EXPECT_DOUBLE_EQ(probe.getMorale(), c.morale);
        EXPECT_EQ(probe.isShaken(), c.shaken) << c.morale;
        EXPECT_EQ(probe.isBroken(), c.broken) << c.morale;
    }
    // Back to full morale both states go.
    Unit& rallied = make("Squad", 6, 6);
    map.addTrait(rallied, "Steady");
    rallied.setMorale(5.0, nullptr);
    ASSERT_TRUE(rallied.isBroken());
    rallied.setMorale(30.0, nullptr);
    EXPECT_FALSE(rallied.isBroken());
    EXPECT_FALSE(rallied.isShaken());

    // A dead unit's morale stays.
    squad.setHitpoints(0.0);
    const double before = squad.getMorale();
    squad.setMorale(1.0, nullptr);
    EXPECT_EQ(squad.getMorale(), before);
}

TEST_F(UnitTest, LevelsBringHitpointsMoraleAndLevelUpsAndExperienceSaturates)
{
    Unit& squad = make("Squad", 2, 2);
    squad.setExperience(2.0, nullptr);
    squad.setHitpoints(50.0);
    const double morale = squad.getMorale();
    UnitJournal journal(getWorld());
    squad.setExperience(10.0, nullptr);
    EXPECT_EQ(squad.getLevel(), 2);
    // Two levels: 10 % of the new maximum (110) and 20 % of the new maximum morale (36).
    EXPECT_DOUBLE_EQ(squad.getHitpointsMax(), 110.0);
    EXPECT_DOUBLE_EQ(squad.getHitpoints(), 50.0 + 0.1 * 110.0);
    EXPECT_DOUBLE_EQ(squad.getMoraleMax(), 36.0);
    EXPECT_DOUBLE_EQ(squad.getMorale(), std::min(36.0, morale + 0.2 * 36.0));
    EXPECT_EQ(squad.getAvailableLevelUps(), 3u);
    EXPECT_FALSE(journal.lines.empty());

    journal.lines.clear();
    squad.setExperience(10.0, nullptr);
    EXPECT_TRUE(journal.lines.empty());

    squad.setExperience(1000.0, nullptr);
    EXPECT_EQ(squad.getExperience(), 45.0);
    // A lost level takes hitpoints and morale but no level-ups.
    const std::uint32_t levelUps = squad.getAvailableLevelUps();
    squad.setExperience(30.0, nullptr);
    EXPECT_EQ(squad.getLevel(), 4);
    EXPECT_EQ(squad.getAvailableLevelUps(), levelUps);
}

// The seed whose first draw from [0, 19] is 0: the one-in-twenty chance of a title.
std::uint32_t findTitleSeed()
{
    for (std::uint32_t seed = 1;; ++seed) {
        ferun::core::Random::seed(seed);
        if (ferun::core::Random::getInt(0, 19) == 0) {
            return seed;
        }
    }
}

TEST_F(UnitTest, ATitleNeedsAUsableCountAndOtherwiseWarnsOnce)
{
    const std::uint32_t seed = findTitleSeed();
    ferun::core::Language& language = getWorld().getLanguage();
    struct Case {
        std::string count;
        bool titled;
    };
    for (const Case& c : {Case{"2", true}, Case{"", false}, Case{"many", false}, Case{"0", false}}) {
        language.set("Titles/TestersCount", c.count);
        language.set("Titles/Testers0", "First Cohort");
        language.set("Titles/Testers1", "Second Cohort");
        Unit& squad = make("Squad", 2, 2);
        ferun::test::LogCapture capture;
        ferun::core::Random::seed(seed);
        squad.setExperience(3.0, nullptr);
        if (c.titled) {
            EXPECT_TRUE(squad.getOwnName() == "First Cohort" || squad.getOwnName() == "Second Cohort");
            EXPECT_EQ(squad.getName(), squad.getOwnName());
            EXPECT_TRUE(getWarnings(capture).empty());
        } else {
            EXPECT_EQ(squad.getOwnName(), "") << c.count;
            EXPECT_EQ(getWarnings(capture).size(), 1u) << c.count;
        }
    }
    // Neutral units are never titled.
    Player& neutral = map.addPlayer("Testers");
    neutral.setNeutral(true);
    language.set("Titles/TestersCount", "2");
    Unit& wild = make("Squad", 6, 6, &neutral);
    ferun::core::Random::seed(seed);
    wild.setExperience(3.0, nullptr);
    EXPECT_EQ(wild.getOwnName(), "");
}

TEST_F(UnitTest, DeathExperienceGoesToTheKillersAlliesAroundTheDead)
{
    Unit& victim = make("Squad", 4, 4, enemy);
    Unit& killer = make("Squad", 4, 5);
    Unit& near = make("Squad", 5, 4);
    Unit& far = make("Squad", 8, 8);
    const double value = victim.getDeathExperience();
    ASSERT_GT(value, 0.0);
    victim.setHitpoints(-1.0, &killer, false, true, true);
    EXPECT_DOUBLE_EQ(killer.getExperience(), std::min(value, 45.0));
    EXPECT_DOUBLE_EQ(near.getExperience(), std::min(value, 45.0));
    EXPECT_EQ(far.getExperience(), 0.0);
    // Only the first fall below 0 counts.
    const double after = killer.getExperience();
    victim.setHitpoints(-2.0, &killer, false, true, true);
    EXPECT_EQ(killer.getExperience(), after);
}

TEST_F(UnitTest, TurnsHealOnlyUnitsThatKeptTheirPointsAndRefillThem)
{
    Unit& rested = make("Medic", 1, 1);
    Unit& marched = make("Medic", 3, 3);
    Unit& hurt = make("Medic", 5, 5);
    Unit& drone = make("Drone", 7, 7);
    for (Unit* unit : {&rested, &marched, &hurt}) {
        unit->setHitpoints(8.0);
        unit->setMorale(2.0, nullptr);
    }
    const double morale = rested.getMorale();
    marched.setMovement(0.0);
    hurt.setHitpoints(7.0, nullptr, false, false, true);
    for (Unit* unit : {&rested, &marched, &hurt, &drone}) {
        unit->processTurn();
    }
    EXPECT_DOUBLE_EQ(rested.getHitpoints(), 8.0 + 0.25 * 20.0);
    EXPECT_DOUBLE_EQ(rested.getMorale(), std::min(10.0, morale + 5.0));
    EXPECT_EQ(marched.getHitpoints(), 8.0);
    EXPECT_EQ(hurt.getHitpoints(), 7.0);
    EXPECT_EQ(hurt.getMorale(), morale);
    EXPECT_FALSE(hurt.isDamagedThisTurn());
    EXPECT_EQ(marched.getMovement(), 2.0);
    // A maximum of -1 action points (the default 1, less 2) leaves none; 2.6 movement rounds to 3.
    EXPECT_EQ(drone.getActionPoints(), 0.0);
    EXPECT_EQ(drone.getMovement(), 3.0);
    drone.setMovement(9.0);
    EXPECT_EQ(drone.getMovement(), 3.0);
}

TEST_F(UnitTest, TheFacingFollowsTheTargetThenThePath)
{
    Unit& squad = make("Squad", 4, 4);
    const ferun::core::Vector fallback = squad.getFacingDirection();
    EXPECT_NEAR(fallback.x, 0.7071068f, 1e-6f);
    EXPECT_NEAR(fallback.y, -0.7071068f, 1e-6f);
    squad.getPath() = {&map.tile(4, 4)};
    EXPECT_EQ(squad.getFacingDirection().x, fallback.x);
    squad.setFacingTile(&map.tile(5, 4));
    const ferun::core::Vector facing = squad.getFacingDirection();
    const ferun::core::Vector expected = (map.tile(5, 4).getPosition() - map.tile(4, 4).getPosition()).normalize();
    EXPECT_NEAR(facing.x, expected.x, 1e-6f);
    EXPECT_NEAR(facing.y, expected.y, 1e-6f);
}

TEST_F(UnitTest, DestroyingAUnitFreesItsTileAndLeavesNoDanglingHitpointsSource)
{
    Unit& victim = make("Medic", 2, 2);
    Unit& attacker = make("Squad", 3, 2);
    victim.setHitpoints(10.0, &attacker, false, false, false);
    EXPECT_EQ(victim.getLastHitpointsSource(), &attacker);
    getWorld().getUnitManager().remove(attacker);
    getWorld().getUnitManager().update(0.0);
    EXPECT_EQ(victim.getLastHitpointsSource(), &victim);
    EXPECT_EQ(map.tile(3, 2).getUnit(), nullptr);
}

// An attack that answers every overwatch: the unit rules only ask an action whether it may fire
// at an arrival, so the test brings the simplest such action.
class Ambush : public action::UnitAction {
public:
    using UnitAction::UnitAction;
    bool isValidForOverwatch(const Tile* target) const override { return target != nullptr; }
};

action::Action& giveAmbush(Unit& unit)
{
    World& world = unit.getWorld();
    auto made = std::make_unique<action::GenericAction<Ambush>>(world);
    made->getData().baseName = "Ambush";
    made->setActor(&unit);
    action::Action& ambush = *world.getActionManager().add(std::move(made));
    unit.getActions().insert(ambush);
    return ambush;
}

// Moves the unit as the map's movement does: off its tile, onto the next, with both hooks.
void step(Unit& unit, Tile& next)
{
    Tile& previous = unit.getTile();
    previous.setUnit(nullptr);
    previous.onUnitLeft(unit);
    unit.setTile(&next);
    next.setUnit(&unit);
    next.onUnitEntered(unit);
}

bool hasOrderOf(const Unit& unit, const action::Action& action, const Tile& target)
{
    const auto& orders = unit.getOrders();
    return std::any_of(orders.begin(), orders.end(),
                       [&](const Order& order) { return order.action == &action && order.target == &target; });
}

TEST_F(UnitTest, TraitsCarryTheirChangeOfTheMaximaIntoThePoints)
{
    Unit& squad = make("Squad", 2, 2);
    squad.setMovement(1.0);
    map.addTrait(squad, "Swift");
    EXPECT_EQ(squad.getMovement(), 3.0);
    // A second trait of the type counts again; taking one of the two away changes nothing.
    map.addTrait(squad, "Swift");
    EXPECT_EQ(squad.getMovement(), 5.0);
    squad.getTraits().remove("Swift");
    EXPECT_EQ(squad.getMovement(), 5.0);
    // Movement is never taken back.
    squad.getTraits().remove("Swift");
    EXPECT_EQ(squad.getMovementMax(), 3.0);
    EXPECT_EQ(squad.getMovement(), 5.0);

    // One more member brings its hitpoints, and takes them when it goes.
    squad.setHitpoints(50.0);
    map.addTrait(squad, "Reinforced");
    EXPECT_DOUBLE_EQ(squad.getHitpoints(), 60.0);
    EXPECT_TRUE(squad.isRegroupPending());
    squad.getTraits().remove("Reinforced");
    EXPECT_DOUBLE_EQ(squad.getHitpoints(), 50.0);

    // A doubled maximum doubles the hitpoints: the maximum without the trait is v / 2.
    squad.setHitpoints(100.0);
    map.addTrait(squad, "Hale");
    EXPECT_DOUBLE_EQ(squad.getHitpoints(), 200.0);
    squad.getTraits().remove("Hale");
    EXPECT_DOUBLE_EQ(squad.getHitpoints(), 100.0);

    // A factor of 0 leaves no maximum to compute without the trait: nothing changes, no NaN.
    map.addTrait(squad, "Frail");
    EXPECT_DOUBLE_EQ(squad.getHitpoints(), 100.0);

    // The traits of the ground count like its own while the unit stands there.
    Tile& camp = map.tile(3, 3);
    camp.getTraits().add(std::make_unique<Trait>(getWorld(), getWorld().getTraitTypeManager().get("Reinforced"), nullptr));
    Unit& visitor = make("Squad", 4, 3);
    visitor.setHitpoints(80.0);
    step(visitor, camp);
    EXPECT_DOUBLE_EQ(visitor.getHitpointsMax(), 110.0);
    EXPECT_DOUBLE_EQ(visitor.getHitpoints(), 90.0);
    step(visitor, map.tile(4, 3));
    EXPECT_DOUBLE_EQ(visitor.getHitpointsMax(), 100.0);
    EXPECT_DOUBLE_EQ(visitor.getHitpoints(), 80.0);

    // An artefact takes nothing from traits.
    Unit& relic = make("Relic", 5, 5);
    const double movement = relic.getMovement();
    map.addTrait(relic, "Swift");
    EXPECT_EQ(relic.getMovement(), movement);
}

TEST_F(UnitTest, TraitListsActAtTheirMoments)
{
    // Each unit starts at half strength so that both gains and losses show.
    const auto halved = [this](const std::string& type, int column, int row, Player* owner = nullptr) -> Unit& {
        Unit& unit = make(type, column, row, owner);
        unit.setHitpoints(50.0);
        return unit;
    };
    const auto groundTrait = [this](Tile& tile, const std::string& type) {
        tile.getTraits().add(std::make_unique<Trait>(getWorld(), getWorld().getTraitTypeManager().get(type), nullptr));
    };

    // A fight: the fighter's lists act on it and on its opponent; a fight with nobody or with
    // itself runs none. The traits of its ground fight along, for the fighter's player.
    Unit& fighter = halved("Squad", 2, 2);
    Unit& foe = halved("Squad", 3, 2, enemy);
    map.addTrait(fighter, "Vengeful");
    fighter.onCombat(&foe);
    EXPECT_DOUBLE_EQ(fighter.getHitpoints(), 52.0);
    EXPECT_DOUBLE_EQ(foe.getHitpoints(), 47.0);
    fighter.onCombat(nullptr);
    fighter.onCombat(&fighter);
    EXPECT_DOUBLE_EQ(fighter.getHitpoints(), 52.0);
    groundTrait(fighter.getTile(), "Vengeful");
    fighter.onCombat(&foe);
    EXPECT_DOUBLE_EQ(fighter.getHitpoints(), 56.0);
    EXPECT_DOUBLE_EQ(foe.getHitpoints(), 41.0);

    // A kill: the end of the attack finds the dead unit it faces.
    Unit& victor = halved("Squad", 5, 5);
    Unit& victim = halved("Squad", 6, 5, enemy);
    map.addTrait(victor, "Grim");
    victim.setHitpoints(0.0);
    victor.setFacingTile(&victim.getTile());
    victor.endAttack();
    EXPECT_DOUBLE_EQ(victor.getHitpoints(), 54.0);
    EXPECT_TRUE(victor.hasAttackedThisTurn());

    // Arriving on a mire costs what the ground's trait says, though nobody gave the trait.
    Unit& walker = halved("Squad", 4, 6);
    Tile& mire = map.tile(4, 7);
    groundTrait(mire, "Quagmire");
    step(walker, mire);
    EXPECT_DOUBLE_EQ(walker.getHitpoints(), 46.0);

    // A trait's own arrival and departure lists.
    Unit& braced = halved("Squad", 7, 7);
    map.addTrait(braced, "Bracing");
    EXPECT_DOUBLE_EQ(braced.getHitpoints(), 48.0);
    braced.getTraits().remove("Bracing");
    EXPECT_DOUBLE_EQ(braced.getHitpoints(), 49.0);

    // Boarding: the transport's lists for the passenger's player act on the passenger, its lists
    // for its own player on itself; leaving runs the disembarking list.
    Unit& barge = halved("Barge", 1, 7);
    Unit& passenger = halved("Squad", 1, 6);
    map.addTrait(barge, "Harness");
    ASSERT_TRUE(passenger.canEmbark(barge));
    passenger.embark(barge);
    EXPECT_DOUBLE_EQ(passenger.getHitpoints(), 49.0);
    EXPECT_DOUBLE_EQ(barge.getHitpoints(), 48.0);
    passenger.disembark(barge);
    EXPECT_DOUBLE_EQ(passenger.getHitpoints(), 52.0);
    EXPECT_DOUBLE_EQ(barge.getHitpoints(), 48.0);
}

TEST_F(UnitTest, AChampionsKillBringsEachResearchedBoonOnceOrConsumesIt)
{
    const std::string champion = "EclipseHalvorenites/ChampionOfEclipse";
    const std::string unresearched = "EclipseHalvorenites/WarpFrenzy";
    for (const std::string& boon : brennix::trait::boons) {
        if (boon != unresearched) {
            player->getUpgrades().add(getWorld().getUpgradeManager().get(boon));
        }
    }
    EclipseLog log(getWorld());
    // The victor's attack ends beside a dead enemy; the seed decides the victor's rolls.
    const auto kill = [this](Unit& victor, int column, int row, std::uint32_t seed) {
        Unit& victim = make("Squad", column, row, enemy);
        victim.setHitpoints(0.0);
        victor.setFacingTile(&victim.getTile());
        ferun::core::Random::seed(seed);
        victor.endAttack();
    };
    const auto boons = [](const Unit& unit) {
        std::vector<std::string> held;
        unit.getTraits().forEach([&held](const Trait& trait) {
            const std::string& name = trait.getType().getName();
            if (std::find(brennix::trait::boons.begin(), brennix::trait::boons.end(), name) !=
                brennix::trait::boons.end()) {
                held.push_back(name);
            }
        });
        return held;
    };

    // A sure chance: every researched boon it lacks, from the champion, announced; the one it
    // holds is not given twice, and a second kill brings none again.
    Unit& blessed = make("Squad", 2, 2);
    map.addTrait(blessed, champion);
    map.addTrait(blessed, "Blessed");
    map.addTrait(blessed, "EclipseHalvorenites/Mechanoid");
    kill(blessed, 3, 2, seedForEclipseRolls(false));
    const std::vector<std::string> granted{"EclipseHalvorenites/ArcaneVistrel", "EclipseHalvorenites/Bloated",
                                           "EclipseHalvorenites/CrystallineBody",
                                           "EclipseHalvorenites/TemporalDistortion"};
    EXPECT_EQ(log.gained, granted);
    std::vector<std::string> held = granted;
    held.push_back("EclipseHalvorenites/Mechanoid");
    std::sort(held.begin(), held.end());
    EXPECT_EQ(boons(blessed), held);
    const Trait& arcane = *blessed.getTraits().get("EclipseHalvorenites/ArcaneVistrel");
    EXPECT_EQ(arcane.getSourceUnit(), &blessed);
    EXPECT_EQ(arcane.getSourcePlayer(), player);
    EXPECT_EQ(arcane.getDuration(), 0.0);
    kill(blessed, 2, 3, seedForEclipseRolls(false));
    EXPECT_EQ(boons(blessed), held);
    EXPECT_EQ(log.gained.size(), granted.size());

    // No chance, no boon; a unit that is no champion never rolls.
    Unit& forsaken = make("Squad", 6, 6);
    map.addTrait(forsaken, champion);
    map.addTrait(forsaken, "Forsaken");
    kill(forsaken, 7, 6, seedForEclipseRolls(false));
    Unit& plain = make("Squad", 6, 3);
    map.addTrait(plain, "Blessed");
    kill(plain, 7, 3, seedForEclipseRolls(true));
    EXPECT_TRUE(boons(forsaken).empty());
    EXPECT_FALSE(plain.isDead());
    EXPECT_EQ(log.gained.size(), granted.size());

    // The roll of 1 spares a hero and brings it nothing.
    Unit& hero = make("Squad", 2, 6);
    map.addTrait(hero, champion);
    map.addTrait(hero, "Blessed");
    map.addTrait(hero, "Hero");
    kill(hero, 3, 6, seedForEclipseRolls(true));
    EXPECT_FALSE(hero.isDead());
    EXPECT_EQ(map.tile(2, 6).getUnit(), &hero);
    EXPECT_TRUE(boons(hero).empty());
    EXPECT_TRUE(log.transformed.empty());

    // Anyone else dies on it: a creature of the eclipse of its player, chosen by the next roll,
    // takes its tile and its experience, spent for the turn; its items go back to the player.
    const ItemType& medkit = getWorld().getItemTypeManager().get("Medkit");
    for (const auto& [typeRoll, typeName] : std::vector<std::pair<int, std::string>>{
             {1, "EclipseHalvorenites/EclipseSpawn"}, {2, "EclipseHalvorenites/Morthavelsir"}}) {
        const int column = 3 * typeRoll - 2;
        Unit& doomed = make("Squad", column, 8);
        map.addTrait(doomed, champion);
        map.addTrait(doomed, "Blessed");
        doomed.setExperience(9.0, nullptr);
        Item& kit = *getWorld().getItemManager().add(std::make_unique<Item>(medkit));
        player->addUnclaimedItem(kit);
        doomed.addItem(kit);
        ASSERT_EQ(kit.getHolder(), &doomed);
        kill(doomed, column + 1, 8, seedForEclipseRolls(true, typeRoll));

        Unit* spawn = map.tile(column, 8).getUnit();
        ASSERT_NE(spawn, nullptr);
        ASSERT_NE(spawn, &doomed);
        EXPECT_EQ(spawn->getType().getName(), typeName);
        EXPECT_EQ(getWorld().getUnitManager().find(spawn->getID()), spawn);
        EXPECT_EQ(&spawn->getPlayer(), player);
        EXPECT_EQ(spawn->getCity(), nullptr);
        EXPECT_EQ(spawn->getExperience(), doomed.getExperience());
        EXPECT_GE(spawn->getExperience(), 9.0);
        EXPECT_EQ(spawn->getActionPoints(), 0.0);
        EXPECT_EQ(spawn->getMovement(), 0.0);
        EXPECT_EQ(spawn->getCurrentOrder().getAction().getData().baseName, "Appear");
        EXPECT_TRUE(doomed.isDead());
        EXPECT_EQ(doomed.getCurrentOrder().getAction().getData().baseName, "Disappear");
        EXPECT_EQ(kit.getHolder(), nullptr);
        EXPECT_NE(std::find(player->getUnclaimedItems().begin(), player->getUnclaimedItems().end(), &kit),
                  player->getUnclaimedItems().end());
        EXPECT_TRUE(boons(doomed).empty());
        ASSERT_FALSE(log.transformed.empty());
        EXPECT_EQ(log.transformed.back(), typeName);
    }
    EXPECT_EQ(log.transformed.size(), 2u);
    EXPECT_EQ(log.gained.size(), granted.size());
}

TEST_F(UnitTest, AClickStandsForCaptureMoveOrAttack)
{
    Unit& raider = make("Raider", 4, 4);
    Unit& unarmed = make("Trooper", 4, 6);
    Unit& squad = make("Squad", 6, 6);
    Unit& foe = make("Squad", 5, 4, enemy);
    Unit& prey = make("Squad", 3, 4, enemy);
    prey.setCapturable(true);
    ASSERT_TRUE(prey.isCapturableBy(*player, false));
    ASSERT_NE(raider.getActions().getAttack(), nullptr);
    ASSERT_FALSE(raider.getEnabledWeapons().empty());
    struct Case {
        const Unit* unit;
        const Tile* tile;
        const action::Action* expected;
    };
    const std::vector<Case> cases{
        {&raider, &prey.getTile(), raider.getActions().find("Capture")},
        {&raider, &foe.getTile(), raider.getActions().getAttack()},
        {&raider, &map.tile(4, 3), raider.getActions().getMove()},
        // Its own tile is no move; a unit without a move or without weapons has nothing to do.
        {&raider, &raider.getTile(), nullptr},
        {&squad, &map.tile(6, 5), nullptr},
        {&unarmed, &foe.getTile(), nullptr},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(cases[index].unit->getDefaultAction(*cases[index].tile), cases[index].expected) << "case " << index;
    }
    EXPECT_NE(raider.getActions().find("Capture"), nullptr);
}

class OwnershipJournal : public UnitListener {
public:
    explicit OwnershipJournal(World& world) { world.getUnitManager().getListeners().add(*this); }

    void onMessage(const UnitPlayerUpdatedMessage& message) override { previous.push_back(message.getPreviousPlayer()); }
    void onMessage(const UnitTraitAddedMessage& message) override { traits.push_back(message.getTrait()); }

    std::vector<Player*> previous;
    std::vector<Trait*> traits;
};

TEST_F(UnitTest, AnEnslavedUnitServesItsEnslaverUntilTheTraitGoes)
{
    Unit& squad = make("Squad", 2, 2);
    OwnershipJournal journal(getWorld());
    Trait& bond = squad.getTraits().add(
        std::make_unique<Trait>(getWorld(), getWorld().getTraitTypeManager().get("Enslaved"), enemy));
    EXPECT_EQ(&squad.getPlayer(), enemy);
    EXPECT_EQ(&squad.getOwner(), player);
    EXPECT_EQ(journal.traits, std::vector<Trait*>{&bond});
    squad.getTraits().remove(bond);
    EXPECT_EQ(&squad.getPlayer(), player);
    EXPECT_EQ(journal.previous, (std::vector<Player*>{player, enemy}));
}

TEST_F(UnitTest, AnArrivalDrawsTheOverwatchOfEnemiesWithinSixTiles)
{
    Unit& near = make("Squad", 2, 4, enemy);
    Unit& far = make("Squad", 1, 4, enemy);
    Unit& beyond = make("Squad", 1, 2, enemy);
    action::Action& nearAmbush = giveAmbush(near);
    action::Action& farAmbush = giveAmbush(far);
    action::Action& beyondAmbush = giveAmbush(beyond);
    Unit& mover = make("Squad", 7, 2);
    Tile& arrival = map.tile(7, 4);
    ASSERT_EQ(map.tile(1, 4).getDistance(arrival), 6u);
    ASSERT_GT(map.tile(1, 2).getDistance(arrival), 6u);

    step(mover, arrival);
    EXPECT_TRUE(hasOrderOf(near, nearAmbush, arrival));
    EXPECT_TRUE(hasOrderOf(far, farAmbush, arrival));
    EXPECT_FALSE(hasOrderOf(beyond, beyondAmbush, arrival));
    EXPECT_EQ(near.getOverwatchTargets(), std::set<Unit*>{&mover});
    EXPECT_EQ(mover.getOverwatchShooters(), (std::set<Unit*>{&near, &far}));
    EXPECT_TRUE(mover.hasMovedThisTurn());

    // A unit that already draws a watcher's fire draws no second order from it.
    const std::size_t queued = near.getOrders().size();
    step(mover, map.tile(6, 4));
    EXPECT_EQ(near.getOrders().size(), queued);

    // A unit that prevents enemy overwatch draws none.
    Unit& sneak = make("Squad", 7, 6);
    map.addTrait(sneak, "Stealthy");
    step(sneak, map.tile(5, 5));
    EXPECT_TRUE(sneak.getOverwatchShooters().empty());
}

TEST_F(UnitTest, ComputerPlayersMovingTogetherDrawNoOverwatchFromEachOther)
{
    Player& first = map.addPlayer("Testers", true);
    Player& second = map.addPlayer("Growers", true);
    ASSERT_EQ(first.getTurnGroup(), second.getTurnGroup());
    Unit& watcher = make("Squad", 2, 4, &first);
    giveAmbush(watcher);
    Unit& mover = make("Squad", 7, 2, &second);
    step(mover, map.tile(5, 4));
    EXPECT_TRUE(watcher.getOverwatchTargets().empty());
    EXPECT_TRUE(mover.getOverwatchShooters().empty());
}

TEST_F(UnitTest, CaptureNeedsAnUnguardedCapturableUnitAndTheListedPlayers)
{
    Unit& prize = make("Squad", 4, 4);
    prize.setCapturable(true);
    EXPECT_TRUE(prize.isCapturableBy(*enemy, false));
    EXPECT_FALSE(prize.isCapturableBy(*player, false));
    // Capturable is no target for an attack.
    EXPECT_FALSE(prize.isAttackableBy(*enemy, false));

    Unit& guard = make("Squad", 5, 4);
    EXPECT_FALSE(prize.isCapturableBy(*enemy, false));
    map.addTrait(guard, "Flyer");
    EXPECT_TRUE(prize.isCapturableBy(*enemy, false));
    EXPECT_FALSE(guard.canCapture());

    Player& third = map.addPlayer("Growers");
    prize.setCapturableBy({&third});
    EXPECT_FALSE(prize.isCapturableBy(*enemy, false));
    EXPECT_TRUE(prize.isCapturableBy(third, false));

    Unit& taker = make("Squad", 3, 4, &third);
    EXPECT_TRUE(taker.canCaptureUnit(map.tile(3, 4), &prize, map.tile(4, 4)));
    EXPECT_FALSE(taker.canCaptureUnit(map.tile(2, 4), &prize, map.tile(4, 4)));
    map.setLevel(4, 4, 4);
    EXPECT_FALSE(taker.canCaptureUnit(map.tile(3, 4), &prize, map.tile(4, 4)));

    // An invulnerable unit is never attacked and immune to everything.
    Unit& saint = make("Squad", 6, 6, enemy);
    EXPECT_TRUE(saint.isAttackableBy(*player, false));
    map.addTrait(saint, "Invulnerable");
    EXPECT_FALSE(saint.isAttackableBy(*player, false));
    EXPECT_TRUE(saint.isImmuneTo(taker.getCurrentOrder().getAction()));

    // Without weapons the ranges are the empty ones.
    EXPECT_EQ(saint.getRangeMax(), 0u);
    EXPECT_EQ(saint.getRangeMin(), std::numeric_limits<std::uint32_t>::max());
}

TEST_F(UnitTest, CostsItemsAndKillsChangeTheUnitAsAsked)
{
    Unit& squad = make("Squad", 2, 2);
    action::GenericAction<action::UnitAction> charge(getWorld());
    charge.getUnitData().consumedActionPoints = 3.0;
    charge.getUnitData().consumedMovement = 2.0;
    squad.payActionCost(charge);
    EXPECT_EQ(squad.getActionPoints(), 0.0);
    EXPECT_EQ(squad.getMovement(), 1.0);
    squad.payActionCost(charge);
    EXPECT_EQ(squad.getMovement(), 0.0);

    // An item finds a slot, or stays with the player's unclaimed items.
    ItemManager& items = getWorld().getItemManager();
    const ItemType& medkit = getWorld().getItemTypeManager().get("Medkit");
    std::vector<Item*> kit;
    for (int index = 0; index < 4; ++index) {
        kit.push_back(items.add(std::make_unique<Item>(medkit)));
        player->addUnclaimedItem(*kit.back());
    }
    for (int index = 0; index < 4; ++index) {
        squad.addItem(*kit[static_cast<std::size_t>(index)]);
    }
    EXPECT_EQ(kit[0]->getHolder(), &squad);
    EXPECT_EQ(kit[2]->getHolder(), &squad);
    EXPECT_EQ(kit[3]->getHolder(), nullptr);
    EXPECT_EQ(player->getUnclaimedItems(), std::vector<Item*>{kit[3]});
    // Not the player's: nothing happens.
    Unit& other = make("Squad", 4, 4, enemy);
    other.addItem(*kit[3]);
    EXPECT_EQ(kit[3]->getHolder(), nullptr);

    squad.kill(false, true);
    EXPECT_EQ(squad.getHitpoints(), 0.0);
    EXPECT_EQ(squad.getCurrentOrder().getAction().getData().baseName, "Disappear");
}

TEST_F(UnitTest, TheCostShowsTheTurnsAndTheProductionOfItsType)
{
    // 48 production, scaled by the game's pace, at 6 a turn. A type made in no turns shows no
    // cost; the worth of a unit is its cost before the pace scaled it.
    const double cost = 48.0 * Payable::getCostFactor(getWorld());
    const std::string turns = std::to_string(static_cast<int>(std::ceil(cost / 6.0)));
    const std::string text = make("Squad", 2, 2).getCost();
    EXPECT_NE(text.find("Icons/Attributes/Turns' height='20'/><nbsp/>" + turns + "<hint/>"), std::string::npos) << text;
    EXPECT_NE(text.find("Icons/Attributes/ProductionCost' height='20'/><nbsp/>" +
                        std::to_string(static_cast<int>(cost)) + "<hint/>"),
              std::string::npos)
        << text;
    EXPECT_EQ(make("Medic", 4, 4).getCost(), "");
    EXPECT_DOUBLE_EQ(make("Squad", 6, 6).getValue(), getWorld().getUnitTypeManager().get("Squad").getValue(48.0));
}

TEST_F(UnitTest, ThePropertyTextShowsPointsRoundedAsThePlayerCountsThem)
{
    ferun::core::Language& language = getWorld().getLanguage();
    Unit& squad = make("Squad", 2, 2);
    squad.setHitpoints(45.31);
    const std::string text = squad.getPropertiesText();
    EXPECT_NE(text.find(language.get("Attributes/HitpointsIcon") + "<nbsp/>46/100<hint/>"), std::string::npos) << text;
    EXPECT_NE(text.find("45.4/100.0"), std::string::npos) << text;
    EXPECT_NE(text.find("5/10 " + language.get("Attributes/GroupSizeIcon")), std::string::npos) << text;
    EXPECT_EQ(squad.getProperties(), "");

    squad.setHitpoints(100.0);
    squad.setMovement(0.0);
    const std::string full = squad.getPropertiesText();
    EXPECT_NE(full.find("<nbsp/>100/100<hint/>"), std::string::npos);
    EXPECT_NE(full.find("100.0/100.0"), std::string::npos);
    EXPECT_NE(full.find("<style color='GUI/Red'/>0/3<style color='Default'/>"), std::string::npos) << full;
    // Level 0 of 5 counts from 1; the next level needs 3 experience.
    EXPECT_NE(full.find("<nbsp/>1/6<hint/>"), std::string::npos) << full;

    Unit& relic = make("Relic", 5, 5);
    const std::string invulnerable = relic.getPropertiesText();
    EXPECT_EQ(invulnerable.rfind(language.get("GUI/Invulnerable"), 0), 0u) << invulnerable;
    EXPECT_EQ(invulnerable.find(language.get("Attributes/Armor")), std::string::npos);
    EXPECT_EQ(invulnerable.find(language.get("Attributes/Level")), std::string::npos);

    const ValueFormat format(true, true, false, false, false);
    EXPECT_EQ(format.formatPercent(0.25), format.format(25.0, "25") + "%");
}

TEST_F(UnitTest, TheArmourEntryListsTheReductionsItCountsCappedAndWithTheirIcons)
{
    ferun::core::Language& language = getWorld().getLanguage();
    const auto line = [&language](const std::string& percent, const std::string& name, const std::string& lowered) {
        return "<icon texture='GUI/Bullet'/><style color='GUI/Green'/>" + percent + "<style color='Default'/>% " +
               language.get("Attributes/" + name + "Icon") + " " + lowered;
    };
    const std::string armour = line("83.3", "ArmorDamageReduction", "armour damage reduction");
    const std::string melee = line("83", "MeleeDamageReduction", "melee damage reduction");
    const auto entry = [&language](const std::string& value, const std::string& reductions) {
        const std::string body =
            language.get("Attributes/ArmorDescription") + (reductions.empty() ? "" : "<br/><br/>" + reductions);
        return "<hint><style name='Title'/>" + language.get("Attributes/Armor") + "<br/><style name='Default'/>" +
               body + "</hint>" + language.get("Attributes/ArmorIcon") + "<nbsp/>" + value + "<hint/>  ";
    };
    struct Case {
        std::vector<std::string> traits;
        std::string expected;
    };
    // Ten points of armour count at most, a twelfth each; below zero they count nothing and a zero
    // is left out; a reduction from modifiers stops at 83%.
    const std::vector<Case> cases{
        {{"Armoured"}, entry("15", armour)},
        {{"Exposed"}, entry("-2", "")},
        {{"Stoic"}, entry("0", melee)},
        {{"Armoured", "Stoic"}, entry("15", armour + "<br/>" + melee)},
    };
    int column = 1;
    for (const Case& testCase : cases) {
        Unit& squad = make("Squad", column, 1);
        column += 2;
        for (const std::string& trait : testCase.traits) {
            map.addTrait(squad, trait);
        }
        const std::string text = squad.getPropertiesText();
        EXPECT_EQ(text.substr(0, testCase.expected.size()), testCase.expected) << testCase.traits.front();
    }
    // The other entries show their own icons.
    const std::string text = make("Squad", 2, 4).getPropertiesText();
    for (const std::string name : {"Hitpoints", "Morale", "Actions", "Movement", "Level"}) {
        EXPECT_NE(text.find("</hint>" + language.get("Attributes/" + name + "Icon") + "<nbsp/>"), std::string::npos) << name;
    }
    EXPECT_NE(text.find(language.get("Attributes/MoraleRegenerationIcon") + " morale regeneration"), std::string::npos);
}

TEST_F(UnitTest, TheDetailedPropertiesListAttributesWeaponsAndEndWithTheActionIcons)
{
    ferun::core::Language& language = getWorld().getLanguage();
    const auto heading = [&language](const std::string& key) {
        return "<br/><br/><style name='Heading'/>" + language.get(key) + "<style name='Default'/><br/>";
    };
    Unit& raider = make("Raider", 4, 4);
    const std::string text = raider.getDetailedProperties();
    EXPECT_EQ(text.rfind("<style name='Heading'/>" + language.get("GUI/Attributes"), 0), 0u) << text;
    const std::string weapons = heading("GUI/Weapons") + raider.getWeaponLabels();
    ASSERT_FALSE(raider.getWeaponLabels().empty());
    const std::string icons = raider.getActions().getIconsHint();
    ASSERT_NE(icons.find("texture='" + raider.getActions().getOverwatch()->getIcon() + "'"), std::string::npos)
        << icons;
    const std::string actions = heading("GUI/Actions") + icons;
    ASSERT_GT(text.size(), actions.size());
    EXPECT_EQ(text.substr(text.size() - actions.size()), actions) << text;
    EXPECT_LT(text.find(weapons), text.size() - actions.size()) << text;
}

TEST_F(UnitTest, AGroundAuraFollowsItsUnitAndItsPlayerAndLeavesWithItsDeath)
{
    const auto hallowed = [](const Tile& tile) { return tile.getTraits().get("Hallowed"); };
    // The unit's tile and its ring carry one aura each, laid for the unit's player.
    const auto carries = [&hallowed](Tile& centre, const Player* owner) {
        std::vector<Tile*> area = centre.getNeighborsInRangeCached(1);
        area.push_back(&centre);
        for (const Tile* tile : area) {
            const Trait* aura = hallowed(*tile);
            if (aura == nullptr || tile->getTraits().getCount() != 1 || aura->getSourcePlayer() != owner) {
                return false;
            }
        }
        return true;
    };
    const auto bare = [&hallowed](Tile& centre) {
        std::vector<Tile*> area = centre.getNeighborsInRangeCached(1);
        area.push_back(&centre);
        return std::none_of(area.begin(), area.end(), [&hallowed](const Tile* tile) { return hallowed(*tile) != nullptr; });
    };
    Unit& warden = make("Warden", 2, 2);
    Tile& start = map.tile(2, 2);
    Tile& camp = map.tile(6, 6);
    EXPECT_TRUE(carries(start, player));
    EXPECT_TRUE(bare(camp));

    step(warden, camp);
    EXPECT_TRUE(bare(start));
    EXPECT_TRUE(carries(camp, player));

    // A new owner lays it anew in its own name, once.
    warden.setPlayer(enemy);
    EXPECT_TRUE(carries(camp, enemy));

    warden.kill(true, true);
    EXPECT_TRUE(bare(camp));
}

TEST_F(UnitTest, RunningQuestsGiveStoryBarksBeforeTheIdleOnes)
{
    ferun::core::Language& language = getWorld().getLanguage();
    // The squad speaks as the project's Alpha units do.
    language.set("Barks/Squad", "Alpha");
    const auto lines = [&language](const std::string& situation, std::set<std::string> more) {
        for (const char* index : {"#0", "#1"}) {
            more.insert(language.get("Barks/Alpha:" + situation + index));
        }
        return more;
    };
    Unit& squad = make("Squad", 2, 2);
    const auto heard = [&squad] {
        std::set<std::string> barks;
        for (int draw = 0; draw < 100; ++draw) {
            barks.insert(squad.getBark());
        }
        return barks;
    };
    ferun::core::Random::seed(11);
    const std::set<std::string> idle = lines("Idle", {});
    EXPECT_EQ(heard(), idle);
    player->getQuests().startQuest(getWorld().getQuestTypeManager().get("Factions/Alpha/AlphaLevies", false));
    EXPECT_EQ(heard(), lines("QuestStoryAlphaLevies", idle));
}

TEST_F(UnitTest, BarksComeFromTheTypesSetOnlyWithAUsableCount)
{
    ferun::core::Language& language = getWorld().getLanguage();
    language.set("Barks/Squad:IdleCount", "2");
    language.set("Barks/Squad:Idle#0", "Waiting.");
    language.set("Barks/Squad:Idle#1", "Still waiting.");
    language.set("Barks/Medic", "Squad");
    Unit& squad = make("Squad", 2, 2);
    Unit& medic = make("Medic", 6, 6);
    for (int draw = 0; draw < 8; ++draw) {
        const std::string bark = squad.getBark();
        EXPECT_TRUE(bark == "Waiting." || bark == "Still waiting.") << bark;
        EXPECT_FALSE(medic.getBarkText("Idle", 1).empty());
    }
    // No count: no bark, and no word about it.
    ferun::test::LogCapture capture;
    EXPECT_EQ(squad.getBarkText("Hurt", 1), "");
    EXPECT_TRUE(getWarnings(capture).empty());
    for (const std::string count : {"many", "0"}) {
        ferun::test::LogCapture warned;
        language.set("Barks/Squad:ShakenCount", count);
        EXPECT_EQ(squad.getBarkText("Shaken", 1), "") << count;
        EXPECT_EQ(getWarnings(warned).size(), 1u) << count;
    }
    // A unit's bark closes its morale hint.
    EXPECT_NE(squad.getPropertiesText().find("<style name='Italic'/>"), std::string::npos);

    // Barks and hints are shown, never played: they leave the rules' draws where they were.
    ferun::core::Random::seed(7);
    const auto untouched = ferun::core::Random::getInt(0, 1 << 30);
    ferun::core::Random::seed(7);
    for (int draw = 0; draw < 8; ++draw) {
        squad.getBark();
        squad.getBarkText("Idle", 5);
        squad.getPropertiesText();
    }
    EXPECT_EQ(ferun::core::Random::getInt(0, 1 << 30), untouched);
}

} // namespace

namespace {

class UnitRecordTest : public testing::Test {
protected:
    UnitRecordTest() : world(brennix::test::makeCombatWorld(data)), map(getWorld(), 9, 7)
    {
        player = &map.addPlayer("Testers");
        enemy = &map.addPlayer("Growers");
        map.finish();
    }

    World& getWorld() const { return world->get(); }
    // The unit's section of the pass at the version.
    ferun::core::Packet write(const Unit& unit, int pass, const std::string& version) const
    {
        getWorld().setSerializerState(pass, ferun::core::Version(version));
        ferun::core::Packet packet;
        unit.serialize(packet);
        return packet;
    }
    // Reads the sections of passes 1, 2 and 4 into the unit; false when one fails.
    bool read(Unit& unit, std::vector<ferun::core::Packet>& sections, const std::string& version) const
    {
        const int passes[] = {1, 2, 4};
        for (std::size_t index = 0; index < sections.size(); ++index) {
            getWorld().setSerializerState(passes[index], ferun::core::Version(version));
            unit.deserialize(sections[index]);
            if (!sections[index].isValid()) {
                return false;
            }
            EXPECT_EQ(sections[index].getRemainingSize(), 0u);
        }
        return true;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
};

TEST_F(UnitRecordTest, TheRecordRoundTripsOnEachSideOfItsVersionGates)
{
    Unit& unit = map.addUnit(3, 3, *player, "Gunner");
    unit.createWeapons();
    Unit& shooter = map.addUnit(4, 3, *enemy, "Pair");
    shooter.addOverwatchTarget(unit);
    unit.setHitpoints(6.0, player);
    unit.setName("Iron Vow");
    unit.setToken("Vow");
    unit.setMovedThisTurn(true);
    unit.setQuestPlayer(enemy);
    unit.setFacingTile(&map.tile(4, 3));
    unit.getPath() = {&map.tile(3, 3), &map.tile(2, 3)};
    unit.addAttackWeapon(*unit.getWeapons()[0]);
    unit.setCapturableBy({enemy});

    // 1.7.5 still has the overwatch byte and no sets; 1.6.4 has neither turn flag.
    const std::uint64_t current = write(unit, 1, "1.7.6").getSize();
    EXPECT_EQ(write(unit, 1, "1.7.5").getSize(), current + 1);
    EXPECT_EQ(write(unit, 1, "1.6.4").getSize(), current + 1 - 2);
    EXPECT_EQ(write(unit, 2, "1.7.5").getSize() + 2 * 4 + 4, write(unit, 2, "1.7.6").getSize());

    for (const std::string version : {"1.6.4", "1.7.5", "1.7.6"}) {
        SCOPED_TRACE(version);
        std::vector<ferun::core::Packet> sections = {write(unit, 1, version), write(unit, 2, version),
                                                     write(unit, 4, version)};
        unit.setName("changed");
        unit.setQuestPlayer(nullptr);
        unit.getPath().clear();
        unit.setMovedThisTurn(false);
        unit.setCapturableBy({});
        ASSERT_TRUE(read(unit, sections, version));
        EXPECT_EQ(unit.getCapturableBy(), std::set<const Player*>{enemy});
        EXPECT_EQ(unit.getOwnName(), "Iron Vow");
        EXPECT_EQ(unit.getToken(), "Vow");
        EXPECT_DOUBLE_EQ(unit.getHitpoints(), 6.0);
        EXPECT_EQ(unit.getQuestPlayer(), enemy);
        EXPECT_EQ(unit.getFacingTile(), &map.tile(4, 3));
        EXPECT_EQ(unit.getPath(), (std::vector<Tile*>{&map.tile(3, 3), &map.tile(2, 3)}));
        EXPECT_EQ(unit.hasMovedThisTurn(), version != "1.6.4");
        if (version == "1.7.6") {
            EXPECT_EQ(unit.getOverwatchShooters(), std::set<Unit*>{&shooter});
        }
        EXPECT_EQ(&unit.getTile(), &map.tile(3, 3));
        EXPECT_EQ(map.tile(3, 3).getUnit(), &unit);
        ASSERT_EQ(unit.getWeapons().size(), 1u);
        EXPECT_EQ(unit.getWeapons()[0]->findUnit(), &unit);
        EXPECT_EQ(&unit.getWeapons()[0]->getData(), &unit.getType().getWeapons()[0]->getData());
        EXPECT_EQ(unit.getAttackWeapons(), std::vector<Weapon*>{unit.getWeapons()[0]});
        EXPECT_EQ(unit.getEnabledWeapons().size(), 1u);
        // A player is no unit: no unit is credited with the last hitpoints after a load.
        EXPECT_EQ(unit.getLastHitpointsSource(), &unit);
        unit.setMovedThisTurn(true);
    }
}

TEST_F(UnitRecordTest, ABadRecordFailsWholeAndChangesNothing)
{
    Unit& unit = map.addUnit(3, 3, *player, "Gunner");
    unit.createWeapons();
    unit.setName("Kept");
    const std::string version = "1.7.6";
    const ferun::core::Packet good1 = write(unit, 1, version);

    // A record cut short.
    ferun::core::Packet huge = good1;
    huge.getData().resize(huge.getData().size() - 1);
    unit.setName("changed");
    getWorld().setSerializerState(1, ferun::core::Version(version));
    unit.deserialize(huge);
    EXPECT_FALSE(huge.isValid());
    EXPECT_EQ(unit.getOwnName(), "changed");
    EXPECT_EQ(unit.getWeapons().size(), 1u);

    // Pass 2 naming a fired weapon that is not one of the unit's: another unit's.
    Unit& other = map.addUnit(5, 3, *enemy, "Gunner");
    other.createWeapons();
    ASSERT_FALSE(other.getWeapons().empty());
    unit.addAttackWeapon(*unit.getWeapons()[0]);
    const ferun::core::Packet fired = write(unit, 2, version);
    // The tail: attack count, one id, quest player, cargo count, items count (no slots).
    ASSERT_EQ(unit.getItemSlots() + unit.getCargoSlots(), 0u);
    const std::size_t tail = 5 * 4;
    ferun::core::Packet bad = fired;
    const auto wrong = static_cast<std::int32_t>(other.getWeapons()[0]->getID());
    std::memcpy(bad.getData().data() + bad.getData().size() - tail + 4, &wrong, sizeof(wrong));
    unit.clearAttackWeapons();
    getWorld().setSerializerState(2, ferun::core::Version(version));
    unit.deserialize(bad);
    EXPECT_FALSE(bad.isValid());
    EXPECT_TRUE(unit.getAttackWeapons().empty());
}

} // namespace

// The enemy a unit's weapons reach: the first seen tile of the range search, nearest rings
// first, holding an enemy; the enabled weapons set the reach and make the weapons' text.
TEST_F(UnitTest, TheEnemyInWeaponRangeIsTheNearestSeenOneWithinTheEnabledWeapons)
{
    Unit& sniper = make("Sniper", 2, 4);
    make("Sniper", 3, 4);
    Unit& far = make("Sniper", 5, 4, enemy);
    make("Sniper", 6, 4, enemy);
    ASSERT_EQ(sniper.getEnabledWeapons().size(), 2u);
    Weapon& rifle = *sniper.getEnabledWeapons()[0];
    Weapon& longshot = *sniper.getEnabledWeapons()[1];
    ASSERT_EQ(rifle.getRangeMax(), 2u);
    ASSERT_EQ(longshot.getRangeMax(), 4u);
    EXPECT_EQ(sniper.getWeaponsText(), rifle.getLabel(nullptr) + " " + longshot.getLabel(nullptr));
    // An ally one step away, enemies three and four steps away.
    EXPECT_EQ(sniper.getEnemyInWeaponRange(), &far);

    // A nearer enemy counts only while the player sees its tile.
    Unit& near = make("Sniper", 4, 4, enemy);
    player->setVisible(map.tile(4, 4), false);
    EXPECT_EQ(sniper.getEnemyInWeaponRange(), &far);
    player->setVisible(map.tile(4, 4), true);
    EXPECT_EQ(sniper.getEnemyInWeaponRange(), &near);

    // The rifle alone reaches two steps: the enemy three steps away is out of reach.
    longshot.setEnabled(false);
    sniper.updateEnabledWeapons();
    EXPECT_EQ(sniper.getWeaponsText(), rifle.getLabel(nullptr));
    EXPECT_EQ(sniper.getEnemyInWeaponRange(), &near);
    player->setVisible(map.tile(4, 4), false);
    EXPECT_EQ(sniper.getEnemyInWeaponRange(), nullptr);
    // Without weapons nothing is in reach and there is nothing to list.
    Unit& barge = make("Barge", 5, 5);
    EXPECT_EQ(barge.getEnemyInWeaponRange(), nullptr);
    EXPECT_EQ(barge.getWeaponsText(), "");
}
