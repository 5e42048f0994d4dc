#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Notification/ResearchCompletedNotification.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;
namespace res = brennix::world::resource;

namespace {

class Completions : public NotificationListener {
public:
    using NotificationListener::onMessage;
    void onMessage(const NotificationOccuredMessage<ResearchCompletedNotification>& message) override
    {
        names.push_back(message.getNotification().getUpgrade()->getName());
    }
    std::vector<std::string> names;
};

// The Scholars' four upgrades (positions 1, 2, 11 and 12) and three more: one every faction may
// study, one between two tiers and one of another faction.
class ResearchTest : public testing::Test {
protected:
    ResearchTest() : world(makeWorld(data)), map(getWorld(), 4, 4)
    {
        auto& parameters = getWorld().getWorldParameters();
        parameters.getModifierOptions("maximumTechnologyTierOptions").setActiveByID(10);     // 11
        parameters.getModifierOptions("researchedTechnologyTierOptions").setActiveByID(1);   // 1
        parameters.getModifierOptions("requiredTechnologiesPerTierOptions").setActiveByID(0); // 2
        parameters.getModifierOptions("researchCosts").setActiveByID(2);                      // 1
        parameters.getModifierOptions("paces").setActiveByID(2);                              // 1
        player = &map.addPlayer("Scholars");
        map.finish();
        getWorld().getNotificationManager().getListeners().add(completions);
        research().initialize();
    }
    ~ResearchTest() override { getWorld().getNotificationManager().getListeners().remove(completions); }

    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory)
    {
        directory.write("Upgrades/Shared.xml", R"(<upgrade position="1">
	<strategyModifiers><modifier><effects><increaseInfantryScore add="4"/></effects></modifier></strategyModifiers>
</upgrade>)");
        directory.write("Units/Digger.xml", R"(<unit faction="Testers">
	<strategyModifiers><modifier><effects><increaseFoodScore add="3"/></effects></modifier></strategyModifiers>
</unit>)");
        // A faction of the test's own with four upgrades at positions 1, 2, 11 and 12: the tests
        // count and price its technologies, which the game's own factions may change at will.
        directory.write("Factions/Scholars.xml", R"(<faction research="1"/>)");
        directory.write("Upgrades/Scholars/Smelting.xml", R"(<upgrade position="1"/>)");
        directory.write("Upgrades/Scholars/Irrigation.xml", R"(<upgrade position="2"/>)");
        directory.write("Upgrades/Scholars/Ballistics.xml", R"(<upgrade position="11">
	<requiredUpgrades><upgrade name="Scholars/Smelting"/></requiredUpgrades>
</upgrade>)");
        directory.write("Upgrades/Scholars/FieldMedicine.xml", R"(<upgrade position="12">
	<requiredUpgrades><upgrade name="Scholars/Irrigation"/></requiredUpgrades>
	<strategyModifiers><modifier><effects><increaseInfantryScore add="1"/></effects></modifier></strategyModifiers>
</upgrade>)");
        directory.write("Upgrades/Scholars/Deep.xml", R"(<upgrade position="2.5"/>)");
        directory.write("Upgrades/Beta/Foreign.xml", R"(<upgrade position="1"/>)");
        return TestMap::makeWorld(directory);
    }

    World& getWorld() const { return world->get(); }
    Research& research() const { return player->getResearch(); }
    Technology& technology(const std::string& name) const
    {
        Technology* found = research().findTechnology(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void setIncome(double value) const
    {
        res::get<res::ResearchPerTurn>(res::block<res::Resources>(player->getResources())) = value;
    }
    double progress() const { return player->getResources().getResearch(); }

    std::vector<std::string> researchedNames() const
    {
        std::vector<std::string> names;
        for (const Technology* done : research().getResearched()) {
            names.push_back(done->getUpgrade().getName());
        }
        return names;
    }

    // A research record with the given researched names and queue.
    std::vector<char> record(const std::vector<std::string>& done, const std::vector<std::string>& queued,
                                     bool researching) const
    {
        ferun::core::Packet packet;
        packet.encode(static_cast<std::uint32_t>(done.size()));
        for (const std::string& name : done) {
            packet.encode(name);
        }
        packet.encode(static_cast<std::uint32_t>(queued.size()));
        for (const std::string& name : queued) {
            packet.encode(name);
        }
        packet.encode(static_cast<std::uint8_t>(researching ? 1 : 0));
        return packet.getData();
    }
    bool read(const std::vector<char>& bytes) const
    {
        ferun::core::Packet packet;
        packet.getData() = bytes;
        research().deserialize(packet);
        return packet.isValid();
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Completions completions;
};

} // namespace

TEST_F(ResearchTest, TheTreeHoldsTheFactionsUpgradesUpToTheMaximumTierInTiers)
{
    std::vector<std::string> names;
    for (const Technology* each : research().getTechnologies()) {
        names.push_back(each->getUpgrade().getName() + "@" + std::to_string(each->getTier()));
    }
    std::sort(names.begin(), names.end());
    // Field medicine (position 12) lies above the maximum tier; Foreign belongs to another faction.
    EXPECT_EQ(names, (std::vector<std::string>{"Scholars/Ballistics@10", "Scholars/Deep@1", "Scholars/Irrigation@1",
                                               "Scholars/Smelting@0", "Shared@0"}));
    ASSERT_EQ(research().getTiers().size(), 11u);
    EXPECT_EQ(research().getTiers()[1].technologies.size(), 2u);
    EXPECT_TRUE(research().getTiers()[5].technologies.empty());
    EXPECT_EQ(research().getResearchableCount(), 5u);

    // The first tier is researched from the start, and its upgrades are the player's.
    EXPECT_EQ(researchedNames(), (std::vector<std::string>{"Scholars/Smelting", "Shared"}));
    EXPECT_TRUE(player->getUpgrades().contains(getWorld().getUpgradeManager().get("Shared")));
    // 1 + 2 researched x 0.5 / 5; tier 0 costs round(1.2 x 36) = 43, tier 1 round(1.2 x 54) = 65.
    EXPECT_DOUBLE_EQ(research().getCostFactor(), 1.2);
    EXPECT_EQ(technology("Scholars/Smelting").getResearchCost(), 43.0);
    EXPECT_EQ(technology("Scholars/Deep").getResearchCost(), 65.0);

    // The neutral player studies nothing; a second layout keeps the queue on the new tree.
    Player& neutral = map.addPlayer("Scholars");
    neutral.setNeutral(true);
    neutral.getResearch().initialize();
    EXPECT_TRUE(neutral.getResearch().getTechnologies().empty());
    research().setQueue({&technology("Scholars/Deep")});
    research().initialize();
    ASSERT_EQ(research().getQueue().size(), 1u);
    EXPECT_EQ(research().getQueue()[0], &technology("Scholars/Deep"));
}

TEST_F(ResearchTest, ProgressCompletesTheHeadAndTheQueueDecidesWhatIsKept)
{
    Technology& deep = technology("Scholars/Deep");
    Technology& irrigation = technology("Scholars/Irrigation");
    const double cost = deep.getResearchCost();

    // Nothing queued: the income is not even gathered.
    setIncome(25.0);
    research().processTurn();
    EXPECT_EQ(progress(), 0.0);

    // Progress cost - 20 and income 25: the head completes and 5 carry over, kept by a new head.
    research().setQueue({&deep, &irrigation});
    player->getResources().setResearch(cost - 20.0, false);
    research().processTurn();
    EXPECT_EQ(progress(), 5.0);
    EXPECT_FALSE(research().isResearching());
    EXPECT_TRUE(research().isResearched(deep));
    EXPECT_TRUE(player->getUpgrades().contains(deep.getUpgrade()));
    EXPECT_EQ(completions.names, (std::vector<std::string>{"Scholars/Deep"}));
    ASSERT_EQ(research().getCurrent(), &irrigation);
    research().setQueue({&technology("Scholars/Ballistics")});
    EXPECT_EQ(progress(), 5.0);

    // Gathering for a head binds the progress to it: the same head keeps it, another loses it.
    setIncome(10.0);
    research().processTurn();
    EXPECT_EQ(progress(), 15.0);
    research().setQueue({&technology("Scholars/Ballistics"), &irrigation});
    EXPECT_EQ(progress(), 15.0);
    research().setQueue({&irrigation});
    EXPECT_EQ(progress(), 0.0);

    // A queue of researched technologies only is empty, and the progress goes with the old head.
    research().processTurn();
    EXPECT_EQ(progress(), 10.0);
    research().setQueue({&deep, &technology("Shared")});
    EXPECT_TRUE(research().getQueue().empty());
    EXPECT_EQ(progress(), 0.0);

    // A loss larger than the progress stops at 0.
    research().setQueue({&irrigation});
    player->getResources().setResearch(5.0, false);
    setIncome(-30.0);
    research().processTurn();
    EXPECT_EQ(progress(), 0.0);
    EXPECT_EQ(completions.names.size(), 1u);
}

TEST_F(ResearchTest, UnlockedTiersCountResearchedTechnologiesFromTheTop)
{
    struct Case {
        std::vector<std::string> researched;
        int unlocked;
    };
    // Two technologies a tier unlock the next one.
    const std::vector<Case> cases = {
        {{"Scholars/Smelting", "Shared"}, 1},
        {{"Scholars/Smelting", "Shared", "Scholars/Irrigation", "Scholars/Deep"}, 2},
        {{"Scholars/Irrigation", "Scholars/Deep"}, 2},
        {{"Scholars/Smelting", "Scholars/Irrigation"}, 0},
        {{}, 0},
    };
    for (const Case& each : cases) {
        ASSERT_TRUE(read(record(each.researched, {}, true)));
        EXPECT_EQ(research().getUnlockedTier(), each.unlocked) << testing::PrintToString(each.researched);
    }
}

TEST_F(ResearchTest, RecordsRoundTripAndABadOneChangesNothing)
{
    research().setQueue({&technology("Scholars/Ballistics"), &technology("Scholars/Deep")});
    getWorld().setSerializerState(1, ferun::core::Version("1.7.6"));
    ferun::core::Packet written;
    research().serialize(written);
    // Researched names in name order, the queue head first, the flag.
    EXPECT_EQ(written.getData(), record({"Scholars/Smelting", "Shared"}, {"Scholars/Ballistics", "Scholars/Deep"}, true));

    // Names the player has no technology for are skipped.
    ASSERT_TRUE(read(record({"Scholars/Irrigation", "Beta/Foreign", "Nothing"}, {"Nothing", "Scholars/Deep"}, false)));
    EXPECT_EQ(researchedNames(), (std::vector<std::string>{"Scholars/Irrigation"}));
    ASSERT_EQ(research().getQueue().size(), 1u);
    EXPECT_FALSE(research().isResearching());

    // Cut short or claiming more names than bytes: refused whole.
    std::vector<char> cut = record({"Shared"}, {"Scholars/Deep"}, true);
    cut.pop_back();
    std::vector<char> greedy = record({}, {}, true);
    greedy[0] = 0xFF;
    for (const auto& bytes : {cut, greedy}) {
        EXPECT_FALSE(read(bytes));
        EXPECT_EQ(researchedNames(), (std::vector<std::string>{"Scholars/Irrigation"}));
        EXPECT_FALSE(research().isResearching());
    }
    // Other passes carry nothing.
    getWorld().setSerializerState(2, ferun::core::Version("1.7.6"));
    ferun::core::Packet empty;
    research().serialize(empty);
    EXPECT_TRUE(empty.getData().empty());
}

TEST_F(ResearchTest, TheHintNamesRequirementsTurnsAndTheMissingPoints)
{
    world->getApplication().getLanguage().set("Upgrades/Scholars/Smelting", "Smelting");
    world->getApplication().getLanguage().set("Upgrades/Scholars/Ballistics", "Ballistics");
    Technology& ballistics = technology("Scholars/Ballistics");
    // Smelting is researched from the start.
    EXPECT_EQ(ballistics.getRequirements(), "Requires: Smelting<style color='Default'/>");
    research().unresearch(technology("Scholars/Smelting").getUpgrade());
    EXPECT_EQ(ballistics.getRequirements(), "Requires: <style color='GUI/Red'/>Smelting<style color='Default'/>");
    EXPECT_EQ(technology("Shared").getRequirements(), "");

    // 1 researched of 5: factor 1.1; tier 10 costs round(1.1 x 418.5) = 460. At 100 a turn with 25
    // gathered: 5 turns and 435 points.
    EXPECT_EQ(ballistics.getResearchCost(), 460.0);
    research().setQueue({&ballistics});
    player->getResources().setResearch(25.0, false);
    setIncome(100.0);
    const std::string cost = ballistics.getCost();
    EXPECT_NE(cost.find("Icons/Attributes/Turns' height='20'/><nbsp/>5<hint/>"), std::string::npos) << cost;
    EXPECT_NE(cost.find("Icons/Attributes/ResearchCost' height='20'/><nbsp/>435<hint/>"), std::string::npos) << cost;
    EXPECT_EQ(ballistics.getName(), "Ballistics");
}

TEST_F(ResearchTest, TheScoreIsTheBestWishForTheUpgradeOrWhatItUnlocks)
{
    ai::PlayerStrategy& strategy = player->getStrategy();
    strategy.setWeight(13, 0.25); // infantry
    strategy.setWeight(10, 0.5);  // food
    // Nothing to weigh: the middle of the scale.
    EXPECT_EQ(technology("Scholars/Deep").getScore(), 0.5);
    // Its own wish: 4 infantry x 0.25; a wish nobody has scores 0, not the middle.
    EXPECT_EQ(technology("Shared").getScore(), 1.0);
    strategy.setWeight(13, 0.0);
    EXPECT_EQ(technology("Shared").getScore(), 0.0);
    // What it unlocks counts as much: 3 food x 0.5.
    getWorld().getUpgradeManager().get("Scholars/Deep").addUnlock(getWorld().getUnitTypeManager().get("Digger"));
    EXPECT_EQ(technology("Scholars/Deep").getScore(), 1.5);
}

TEST_F(ResearchTest, AnUpgradeGivenOutrightCountsAsResearchedAndLeavesTheQueue)
{
    Technology& ballistics = technology("Scholars/Ballistics");
    Technology& deep = technology("Scholars/Deep");
    research().setQueue({&ballistics, &deep});
    ASSERT_FALSE(research().isResearched(ballistics));
    research().recordResearched(ballistics.getUpgrade());
    EXPECT_TRUE(research().isResearched(ballistics));
    EXPECT_EQ(research().getQueue(), (std::vector<Technology*>{&deep}));
    // The player's upgrades are the giver's business.
    EXPECT_FALSE(player->getUpgrades().contains(ballistics.getUpgrade()));
    // Another faction's upgrade has no technology here: nothing changes.
    research().recordResearched(getWorld().getUpgradeManager().get("Beta/Foreign"));
    EXPECT_EQ(researchedNames(), (std::vector<std::string>{"Scholars/Ballistics", "Scholars/Smelting", "Shared"}));
}

// The research screen shows a faction's tree tier by tier: an upgrade placed far above the others
// leaves the tiers between them empty, and the screen then reads "Tier 1, Tier 2, Tier 11". Every
// shipped faction a player may lead fills each tier of its tree, up to the highest tier a game can
// allow, from the first to its last.
TEST(ShippedResearchTrees, EveryFactionsTreeFillsEachTierFromTheFirstToItsLast)
{
    TestWorld world;
    parameter::WorldParameters& parameters = world->getWorldParameters();
    auto& highest = parameters.getModifierOptions("maximumTechnologyTierOptions");
    highest.setActiveByID(static_cast<std::uint32_t>(highest.getOptions().size() - 1));
    std::size_t trees = 0;
    for (const Faction* faction : world->getFactionManager().getAll()) {
        if (faction->isAuxiliary()) {
            continue;
        }
        Player player(world.get(), faction);
        player.getResearch().initialize();
        const auto& tiers = player.getResearch().getTiers();
        trees += tiers.empty() ? 0 : 1;
        for (std::size_t tier = 0; tier < tiers.size(); ++tier) {
            EXPECT_FALSE(tiers[tier].technologies.empty()) << faction->getName() << ": tier " << tier + 1 << " of "
                                                           << tiers.size() << " is empty";
        }
    }
    EXPECT_GE(trees, 3u) << "the playable factions' trees were all looked at";
}
