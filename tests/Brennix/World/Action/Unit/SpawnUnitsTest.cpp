#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/SpawnUnits.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using namespace brennix::world::action;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

class AddedUnits : public UnitListener {
public:
    void onMessage(const UnitAddedMessage& message) override { units.push_back(&message.getEntity()); }
    std::vector<Unit*> units;
};

// A Compact bastion on (3, 3) of a map of 8 x 6 tiles; it musters troopers, two at most.
class SpawnUnitsTest : public testing::Test {
protected:
    SpawnUnitsTest() : world(TestMap::makeWorld(data)), map(getWorld(), 8, 6)
    {
        player = &map.addPlayer("Alpha");
        enemy = &map.addPlayer("Beta");
        map.finish();
        getWorld().getWorldParameters().setTurn(2);
        bastion = &add("Alpha/Bastion", 3, 3, *player);
        spawn = dynamic_cast<SpawnUnits*>(bastion->getActions().find("SpawnUnits"));
        getWorld().getUnitManager().getListeners().add(added);
    }
    ~SpawnUnitsTest() override { getWorld().getUnitManager().getListeners().remove(added); }

    World& getWorld() const { return world->get(); }
    Tile& tile(int column, int row) const { return map.tile(column, row); }

    Unit& add(const std::string& type, int column, int row, Player& owner) const
    {
        Unit& unit = map.addUnit(column, row, owner, type);
        unit.setTypeAndPlayer(getWorld().getUnitTypeManager().get(type), owner);
        unit.setActionPoints(1.0);
        unit.setMovement(unit.getMovementMax());
        return unit;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
    Unit* bastion = nullptr;
    SpawnUnits* spawn = nullptr;
    AddedUnits added;
};

} // namespace

TEST_F(SpawnUnitsTest, EachUseMustersOneUnitThatStepsOffTheTile)
{
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(&spawn->getUnitType(), &getWorld().getUnitTypeManager().get("Alpha/Trooper"));
    EXPECT_EQ(spawn->getCountMax(), 2);
    EXPECT_DOUBLE_EQ(spawn->getScore(nullptr), 1.0);
    ASSERT_TRUE(spawn->canBegin(&tile(3, 3)));

    bastion->setOrder(Order(*spawn, &tile(3, 3)));
    ASSERT_EQ(added.units.size(), 1u);
    Unit& trooper = *added.units.front();
    EXPECT_EQ(&trooper.getType(), &spawn->getUnitType());
    EXPECT_EQ(trooper.findPlayer(), player);
    EXPECT_EQ(trooper.getCity(), nullptr);
    EXPECT_EQ(trooper.getHomeTile(), &tile(3, 3));
    EXPECT_EQ(trooper.getCurrentOrder().action, trooper.getActions().getMove());
    ASSERT_NE(trooper.getCurrentOrder().target, nullptr);
    EXPECT_NE(trooper.getCurrentOrder().target, &tile(3, 3));
    EXPECT_EQ(tile(3, 3).getUnit(), bastion);
}

TEST_F(SpawnUnitsTest, TheComputerCountsOnlyLivingUnitsOfThePlayerBornHere)
{
    EXPECT_TRUE(spawn->wantsMoreUnits());
    const auto bornAt = [this](int column, int row, Player& owner, Tile& home) -> Unit& {
        Unit& unit = add("Alpha/Trooper", column, row, owner);
        unit.setHomeTile(&home);
        return unit;
    };
    // Born elsewhere, another player's, or dead: none counts.
    bornAt(5, 1, *player, tile(5, 1));
    bornAt(6, 1, *enemy, tile(3, 3));
    Unit& fallen = bornAt(6, 2, *player, tile(3, 3));
    fallen.setHitpoints(0.0);
    EXPECT_TRUE(spawn->wantsMoreUnits());
    // A unit that walked away still counts while it lives.
    bornAt(0, 5, *player, tile(3, 3));
    EXPECT_TRUE(spawn->wantsMoreUnits());
    bornAt(1, 5, *player, tile(3, 3));
    EXPECT_FALSE(spawn->wantsMoreUnits());
}

TEST_F(SpawnUnitsTest, NoFreeTileNearbyMeansNoBeginning)
{
    for (Tile* around : tile(3, 3).getTilesInRange(3, 0)) {
        if (around->getUnit() == nullptr) {
            add("Alpha/Trooper", static_cast<int>(around->getID() % 8), static_cast<int>(around->getID() / 8), *enemy);
        }
    }
    added.units.clear();
    EXPECT_FALSE(spawn->canBegin(&tile(3, 3)));
    EXPECT_TRUE(added.units.empty());
}

TEST_F(SpawnUnitsTest, TheSpawnedListTravelsWithTheActionAndOldSavesDropTheirExtraBytes)
{
    Unit& first = add("Alpha/Trooper", 5, 1, *player);
    spawn->getSpawnedUnits() = {&first, nullptr};
    World& world = getWorld();
    const auto write = [&](int pass) {
        ferun::core::Packet packet;
        world.setSerializerState(pass, ferun::core::Version::getRunning());
        spawn->serialize(packet);
        return packet;
    };
    ferun::core::Packet pass2 = write(2);
    // The action's own part of the record, before the list's count and two ids.
    const std::vector<char> actionPart(pass2.getData().begin(), pass2.getData().end() - 12);
    spawn->getSpawnedUnits().clear();
    world.setSerializerState(2, ferun::core::Version::getRunning());
    spawn->deserialize(pass2);
    EXPECT_TRUE(pass2.isValid());
    EXPECT_EQ(spawn->getSpawnedUnits(), (std::vector<Unit*>{&first, nullptr}));

    // An id beyond the manager's slots reads as an empty entry.
    {
        ferun::core::Packet tampered;
        tampered.encodeData(actionPart.data(), actionPart.size());
        tampered.encode(std::uint32_t{1});
        tampered.encode(std::int32_t{1000000});
        spawn->deserialize(tampered);
        EXPECT_TRUE(tampered.isValid());
        EXPECT_EQ(spawn->getSpawnedUnits(), (std::vector<Unit*>{nullptr}));
    }
    // A count larger than the bytes left fails the record and leaves the list empty.
    {
        ferun::core::Packet tampered;
        tampered.encodeData(actionPart.data(), actionPart.size());
        tampered.encode(std::uint32_t{0x7FFFFFFF});
        tampered.encode(std::int32_t{0});
        spawn->deserialize(tampered);
        EXPECT_FALSE(tampered.isValid());
        EXPECT_TRUE(spawn->getSpawnedUnits().empty());
    }

    // Pass 1 of a save before 1.5.0 carries eight bytes more, which are skipped.
    ferun::core::Packet pass1 = write(1);
    const std::size_t size = pass1.getData().size();
    for (int i = 0; i < 8; ++i) {
        pass1.encode(std::uint8_t{0xAB});
    }
    pass1.encode(std::uint32_t{0xC0FFEE});
    world.setSerializerState(1, ferun::core::Version("1.4.9"));
    spawn->deserialize(pass1);
    EXPECT_TRUE(pass1.isValid());
    std::uint32_t marker = 0;
    pass1.decode(marker);
    EXPECT_EQ(marker, 0xC0FFEEu);
    static_cast<void>(size);
    world.setSerializerState(5, ferun::core::Version::getRunning());
}
