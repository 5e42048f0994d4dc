#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitMessage.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// Two players on a small map, a trooper each.
class StatisticsTest : public testing::Test {
protected:
    StatisticsTest()
        : world(TestMap::makeWorld(data)), map(getWorld(), 6, 5), ada(&map.addPlayer("Testers")), bo(&map.addPlayer("Testers"))
    {
        ada->setTeam(1);
        bo->setTeam(2);
        adaUnit = &map.addUnit(2, 2, *ada, "Trooper");
        boUnit = &map.addUnit(3, 2, *bo, "Trooper");
        map.finish();
    }

    World& getWorld() const { return world->get(); }

    void hit(Unit& unit, double change, Actor& source) const
    {
        getWorld().getUnitManager().getListeners().send(UnitHitpointsChangedMessage(unit, getWorld(), change, source));
    }

    // The statistics record as the serializer writes it for the version.
    ferun::core::Packet write(const Statistics& statistics, const std::string& version) const
    {
        getWorld().setSerializerState(1, ferun::core::Version(version));
        ferun::core::Packet packet;
        statistics.serialize(packet);
        return packet;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* ada;
    Player* bo;
    Unit* adaUnit = nullptr;
    Unit* boUnit = nullptr;
};

} // namespace

TEST_F(StatisticsTest, DamageResourcesAndTurnsAreCountedForTheRightPlayer)
{
    Statistics& adas = ada->getStatistics();
    Statistics& bos = bo->getStatistics();
    const std::string trooper = boUnit->getType().getName();

    // Ada hits Bo's unit, then her own; healing counts nothing.
    hit(*boUnit, -3.0, *adaUnit);
    hit(*adaUnit, -2.0, *adaUnit);
    hit(*boUnit, 5.0, *adaUnit);
    EXPECT_EQ(adas.getDamageDealt(), (std::map<std::string, double>{{trooper, 5.0}}));
    EXPECT_EQ(adas.getDamageTaken(), (std::map<std::string, double>{{trooper, 2.0}}));
    EXPECT_EQ(bos.getDamageTaken(), (std::map<std::string, double>{{trooper, 3.0}}));
    EXPECT_TRUE(bos.getDamageDealt().empty());

    // Gains only, and only the player's own; a change that is no number counts nothing.
    PlayerManager& players = getWorld().getPlayerManager();
    players.getListeners().send(PlayerResourcesChangedMessage(*ada, getWorld(), 4.0, "Ore"));
    players.getListeners().send(PlayerResourcesChangedMessage(*ada, getWorld(), -9.0, "Ore"));
    players.getListeners().send(PlayerResourcesChangedMessage(*ada, getWorld(), std::nan(""), "Ore"));
    players.getListeners().send(PlayerResourcesChangedMessage(*bo, getWorld(), 1.0, "Food"));
    EXPECT_EQ(adas.getResourcesGained(), (std::map<std::string, double>{{"Ore", 4.0}}));

    // Each processed turn adds one value to each series of that player only.
    getWorld().getListeners().send(WorldProcessingCompleteMessage(*ada));
    getWorld().getListeners().send(WorldProcessingCompleteMessage(*ada));
    EXPECT_EQ(adas.getMilitary().size(), 2u);
    EXPECT_EQ(adas.getEconomy().size(), 2u);
    EXPECT_EQ(adas.getResearch().size(), 2u);
    EXPECT_TRUE(bos.getMilitary().empty());

    // Charts: each value against the best of any player in the same series.
    const auto load = [this](Statistics& statistics, std::vector<double> series) {
        ferun::core::Packet packet;
        packet.encode(series);
        packet.encode(series);
        packet.encode(series);
        getWorld().setSerializerState(1, ferun::core::Version("1.6.4"));
        statistics.deserialize(packet);
        ASSERT_TRUE(packet.isValid());
    };
    load(adas, {2.0, 4.0, -1.0});
    load(bos, {8.0});
    EXPECT_EQ(adas.getMilitaryChart(), (std::vector<double>{0.25, 0.5, 0.0}));
    EXPECT_EQ(bos.getEconomyChart(), (std::vector<double>{1.0}));
    // (4 x 8 + 8 + 0.05 x 8) / 3 is the best total.
    const std::vector<double> total = adas.getTotalChart();
    ASSERT_EQ(total.size(), 3u);
    EXPECT_DOUBLE_EQ(total[0], (4 * 2.0 + 2.0 + 0.1) / (4 * 8.0 + 8.0 + 0.4));

    // Units a cleared game takes away were not lost in play.
    getWorld().clear(false);
    EXPECT_TRUE(adas.getUnitsLost().empty());
    EXPECT_TRUE(bos.getUnitsLost().empty());

    // Nobody above 0: all zeros.
    load(adas, {0.0, 0.0});
    load(bos, {0.0});
    EXPECT_EQ(adas.getTotalChart(), (std::vector<double>{0.0, 0.0}));
}

TEST_F(StatisticsTest, TheRecordFollowsItsVersionsAndRefusesWhatCannotBe)
{
    Statistics& adas = ada->getStatistics();
    hit(*boUnit, -3.0, *adaUnit);
    getWorld().getListeners().send(WorldProcessingCompleteMessage(*ada));

    // Now, and the layouts of 1.10.0 (a retired field) and 1.6.4 (the series alone).
    for (const std::string version : {"1.14.2", "1.10.0", "1.6.4"}) {
        ferun::core::Packet packet = write(adas, version);
        Statistics& copy = bo->getStatistics();
        copy.deserialize(packet);
        EXPECT_TRUE(packet.isValid()) << version;
        EXPECT_EQ(packet.getRemainingSize(), 0u) << version;
        EXPECT_EQ(copy.getMilitary(), adas.getMilitary()) << version;
        EXPECT_EQ(copy.getDamageDealt().empty(), version == "1.6.4") << version;
    }
    // Sizes: the retired field is 8 bytes, the flag 1.
    EXPECT_EQ(write(adas, "1.10.0").getSize(), write(adas, "1.14.2").getSize() + 8 - 1);

    // A hand-made record of 1.6.4: three series of one value each.
    ferun::core::Packet old;
    for (const double value : {1.5, 2.5, 3.5}) {
        old.encode(std::uint32_t{1});
        old.encode(value);
    }
    getWorld().setSerializerState(1, ferun::core::Version("1.6.4"));
    bo->getStatistics().deserialize(old);
    EXPECT_TRUE(old.isValid());
    EXPECT_EQ(bo->getStatistics().getResearch(), std::vector<double>{3.5});
    EXPECT_TRUE(bo->getStatistics().getDamageDealt().empty());

    // Counts larger than the bytes left, and a record cut short, change nothing.
    for (const std::uint32_t count : {std::uint32_t{0x7FFFFFFF}, std::uint32_t{3}}) {
        ferun::core::Packet hostile;
        hostile.encode(count);
        hostile.encode(1.0);
        bo->getStatistics().deserialize(hostile);
        EXPECT_FALSE(hostile.isValid()) << count;
        EXPECT_EQ(bo->getStatistics().getResearch(), std::vector<double>{3.5}) << count;
    }
    ferun::core::Packet cut = write(adas, "1.14.2");
    cut.getData().pop_back();
    getWorld().setSerializerState(1, ferun::core::Version("1.14.2"));
    bo->getStatistics().deserialize(cut);
    EXPECT_FALSE(cut.isValid());
    EXPECT_EQ(bo->getStatistics().getResearch(), std::vector<double>{3.5});

    // Later passes carry nothing.
    getWorld().setSerializerState(2, ferun::core::Version("1.14.2"));
    ferun::core::Packet later;
    adas.serialize(later);
    EXPECT_EQ(later.getSize(), 0u);
}
