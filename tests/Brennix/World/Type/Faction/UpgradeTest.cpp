#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using brennix::test::DataDirectory;
using brennix::test::TestWorld;
using brennix::world::Upgrade;
using brennix::world::Upgrades;
using ferun::core::Packet;

namespace {

class UpgradeTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mod = std::make_unique<DataDirectory>();
        mod->write("Upgrades/Twice.xml", R"(<upgrade extension="Supplement1">
	<requiredUpgrades>
		<upgrade name="Alpha/Smelting"/>
		<upgrade name="Alpha/Smelting"/>
	</requiredUpgrades>
</upgrade>)");
        TestWorld::Options options;
        options.mods = {mod->getPath()};
        options.load = false;
        world = std::make_unique<TestWorld>(options);
        world->getApplication().getConfiguration().set("World/Supplement1", "0");
        world->load();
    }
    static void TearDownTestSuite()
    {
        world.reset();
        mod.reset();
    }

    static const Upgrade& upgrade(const std::string& name) { return (*world)->getUpgradeManager().get(name, false); }

    static Packet packetOf(std::uint32_t count, const std::vector<std::string>& names)
    {
        Packet packet;
        packet.encode(count);
        for (const std::string& name : names) {
            packet.encode(name);
        }
        return packet;
    }

    static std::unique_ptr<DataDirectory> mod;
    static std::unique_ptr<TestWorld> world;
};

std::unique_ptr<DataDirectory> UpgradeTest::mod;
std::unique_ptr<TestWorld> UpgradeTest::world;

} // namespace

TEST_F(UpgradeTest, DefinitionKeys)
{
    const Upgrade& twice = upgrade("Twice");
    ASSERT_EQ(twice.getRequiredUpgradeList().size(), 2u);
    EXPECT_EQ(twice.getRequiredUpgradeList()[0], twice.getRequiredUpgradeList()[1]);
    EXPECT_EQ(twice.getSupplement(), "Supplement1");
    EXPECT_FALSE(twice.isSupplementEnabled());
    EXPECT_EQ(upgrade("Alpha/Ballistics").getPosition(), 3.0);
    EXPECT_EQ(upgrade("Twice").getPosition(), 1.0);
    EXPECT_EQ(upgrade("Alpha/Smelting").getReportSound(), "Interface/ResearchComplete");
    EXPECT_TRUE(upgrade("Alpha/Smelting").getUnlocks().empty());
}

TEST_F(UpgradeTest, TechnologyHintIsRedUntilResearched)
{
    const Upgrade& medicine = upgrade("Alpha/FieldMedicine");
    const std::string start = "<icon texture='Icons/Attributes/Research' height='20'/> Technology: ";
    EXPECT_EQ(medicine.getTechnologyHint(true), start + "Field Medicine<style color='Default'/>");
    EXPECT_EQ(medicine.getTechnologyHint(false), start + "<style color='GUI/Red'/>Field Medicine<style color='Default'/>");
    brennix::world::Player player(world->get());
    EXPECT_EQ(medicine.getTechnologyHint(player.getUpgrades()), medicine.getTechnologyHint(false));
    EXPECT_TRUE(player.getUpgrades().add(medicine));
    EXPECT_FALSE(player.getUpgrades().add(medicine));
    EXPECT_EQ(medicine.getTechnologyHint(player.getUpgrades()), medicine.getTechnologyHint(true));
    // An upgrade that unlocks nothing shows its plain info.
    EXPECT_EQ(medicine.getInfo(), "<style name='Title'/>Field Medicine<style name='Default'/><br/>"
                                  "Wounds treated where they are taken.<br/><br/>"
                                  "Stop the bleeding first; ask questions later.");
}

TEST_F(UpgradeTest, SetsTravelByNameInNameOrder)
{
    Upgrades first(world->get());
    Upgrades second(world->get());
    for (const char* name : {"Alpha/Smelting", "Alpha/Ballistics", "Alpha/Irrigation"}) {
        first.add(upgrade(name));
    }
    for (const char* name : {"Alpha/Irrigation", "Alpha/Smelting", "Alpha/Ballistics"}) {
        second.add(upgrade(name));
    }
    const Packet written(first);
    EXPECT_EQ(written.getData(), Packet(second).getData());
    EXPECT_EQ(written.getData(), packetOf(3, {"Alpha/Ballistics", "Alpha/Irrigation", "Alpha/Smelting"}).getData());

    Packet reading(first);
    Upgrades read(world->get());
    read.add(upgrade("Alpha/FieldMedicine"));
    read.deserialize(reading);
    EXPECT_TRUE(reading.isValid());
    EXPECT_EQ(read.getSorted(), first.getSorted());
}

TEST_F(UpgradeTest, HostileSetsAreRefusedWhole)
{
    ferun::test::LogCapture log;
    std::string many(ferun::core::limits::maxUpgradesPerSet + 1, '\0');
    struct Case {
        std::string what;
        Packet packet;
    };
    std::vector<Case> cases;
    cases.push_back({"count beyond the bytes", packetOf(1000, {"Alpha/Smelting"})});
    cases.push_back({"cut in a name", [] {
                         Packet packet = packetOf(2, {"Alpha/Smelting"});
                         packet.encodeData("Alpha/Irr", 9);
                         return packet;
                     }()});
    cases.push_back({"count beyond the cap", [&many] {
                         Packet packet;
                         packet.encode(ferun::core::limits::maxUpgradesPerSet + 1);
                         packet.encodeData(many.data(), many.size());
                         return packet;
                     }()});
    cases.push_back({"three bytes", [] {
                         Packet packet;
                         packet.encodeData("\x01\x00\x00", 3);
                         return packet;
                     }()});
    for (Case& testCase : cases) {
        Upgrades set(world->get());
        set.add(upgrade("Alpha/Smelting"));
        set.deserialize(testCase.packet);
        EXPECT_FALSE(testCase.packet.isValid()) << testCase.what;
        EXPECT_EQ(set.size(), 0u) << testCase.what;
    }
    // A name the registry lacks: it has no fallback, so the read fails and keeps nothing.
    Packet unknown = packetOf(2, {"Alpha/Smelting", "Alpha/Alchemy"});
    Upgrades set(world->get());
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { set.deserialize(unknown); }),
                                      "\"Alpha/Alchemy\" does not exist."));
    EXPECT_EQ(set.size(), 0u);
}
