#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// Counts the removals the unit listeners hear.
class Removals : public UnitListener {
public:
    explicit Removals(World& world) { world.getUnitManager().getListeners().add(*this); }
    void onMessage(const UnitRemovedMessage& message) override { ids.push_back(message.getEntity().getID()); }
    std::vector<std::uint32_t> ids;
};

class CargoTest : public testing::Test {
protected:
    CargoTest()
        : world((data.write("Units/Tank.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="9"/><cargoSlotsRequired add="2"/></effects></modifier></modifiers>
</unit>)"),
                 TestMap::makeWorld(data))),
          map(getWorld(), 6, 6)
    {
        player = &map.addPlayer("Testers");
        map.finish();
        transport = &make("Transport", 1, 1);
    }

    World& getWorld() const { return world->get(); }
    Unit& make(const std::string& type, int column, int row) const
    {
        return *getWorld().getUnitManager().add(std::make_unique<Unit>(getWorld().getUnitTypeManager().get(type), *player,
                                                                       map.tile(column, row), nullptr));
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Unit* transport = nullptr;
};

TEST_F(CargoTest, EntriesAndCapacityCountApart)
{
    Cargo& cargo = transport->getCargo();
    ASSERT_EQ(cargo.getSlotCount(), 2u);
    Unit& tank = make("Tank", 2, 1);
    tank.embark(*transport);
    EXPECT_EQ(cargo.getFreeSlots(), 0);
    EXPECT_EQ(cargo.getUsedSlots(), 2);
    EXPECT_EQ(cargo.getSlots()[1], nullptr);
    EXPECT_EQ(tank.getTransport(), transport);
    EXPECT_EQ(&tank.getTile(), &transport->getTile());

    Unit& outsider = make("Trooper", 3, 3);
    cargo.remove(outsider);
    EXPECT_EQ(cargo.getSlots(), (std::vector<Unit*>{&tank, nullptr}));

    Unit& trooper = make("Trooper", 2, 2);
    cargo.add(trooper);
    try {
        cargo.add(outsider);
        FAIL();
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("No free cargo slot to add unit \"Trooper\""), std::string::npos);
    }
    EXPECT_EQ(cargo.getSlots(), (std::vector<Unit*>{&tank, &trooper}));
}

TEST_F(CargoTest, MovesSwapPassengersAndRefuseBadSlots)
{
    Cargo& cargo = transport->getCargo();
    Unit& first = make("Trooper", 2, 1);
    first.embark(*transport);
    transport->setUpdated();
    cargo.move(first, 0, 1);
    EXPECT_EQ(cargo.getSlots(), (std::vector<Unit*>{nullptr, &first}));
    Unit& second = make("Trooper", 2, 2);
    second.embark(*transport);
    cargo.move(second, 0, 1);
    EXPECT_EQ(cargo.getSlots(), (std::vector<Unit*>{&first, &second}));

    ferun::test::LogCapture capture;
    cargo.move(second, 5, 0);
    cargo.move(second, 1, 7);
    cargo.move(second, 0, 1);
    const std::vector<std::string> warnings = getWarnings(capture);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Invalid fromSlot \"5\"."), std::string::npos);
    EXPECT_NE(warnings[1].find("Invalid toSlot \"7\"."), std::string::npos);
    EXPECT_EQ(cargo.getSlots(), (std::vector<Unit*>{&first, &second}));

    // A passenger that lost its transport reference is a broken invariant.
    second.setTransport(nullptr);
    EXPECT_THROW(cargo.move(second, 1, 0), ferun::core::Exception);
}

TEST_F(CargoTest, ListsAreWrittenAsIdsAndReadBackBoundedByTheBytesLeft)
{
    Cargo cargo(getWorld());
    cargo.setSlotCount(3);
    Unit& a = make("Trooper", 2, 1);
    Unit& b = make("Trooper", 2, 2);
    cargo.add(a);
    cargo.add(b);
    cargo.remove(b);
    b.embark(*transport);
    cargo.add(b);
    cargo.move(b, 1, 2);
    ferun::core::Packet packet;
    cargo.serialize(packet);
    std::uint32_t count = 0;
    std::int32_t ids[3] = {};
    packet.decode(count);
    for (std::int32_t& id : ids) {
        packet.decode(id);
    }
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(ids[0], static_cast<std::int32_t>(a.getID()));
    EXPECT_EQ(ids[1], -1);
    EXPECT_EQ(ids[2], static_cast<std::int32_t>(b.getID()));

    Cargo read(getWorld());
    ferun::core::Packet copy;
    cargo.serialize(copy);
    read.deserialize(copy);
    EXPECT_EQ(read.getSlots(), cargo.getSlots());

    // A count far beyond the bytes left fails the packet and reserves nothing.
    ferun::core::Packet hostile;
    hostile.encode(std::uint32_t{0x7FFFFFFF});
    hostile.encode(std::int32_t{0});
    Cargo refused(getWorld());
    ferun::test::LogCapture capture;
    refused.deserialize(hostile);
    EXPECT_FALSE(hostile.isValid());
    EXPECT_EQ(refused.getSlotCount(), 0u);
}

TEST_F(CargoTest, ATransportRemovedOnTheHostTakesItsPassengersInTheSamePass)
{
    Unit& first = make("Trooper", 2, 1);
    Unit& second = make("Trooper", 2, 2);
    first.embark(*transport);
    second.embark(*transport);
    const std::vector<std::uint32_t> expected{transport->getID(), first.getID(), second.getID()};
    Removals removals(getWorld());
    // Queued twice (by its own removal and by a listener): removed once.
    getWorld().getUnitManager().remove(*transport);
    getWorld().getUnitManager().remove(*transport);
    getWorld().getUnitManager().update(0.0);
    EXPECT_EQ(removals.ids, expected);
    EXPECT_EQ(getWorld().getUnitManager().getRemovalCount(), 0u);
}

TEST_F(CargoTest, OnAReplicaATransportsEndOnlyFreesItsPassengers)
{
    Unit& first = make("Trooper", 2, 1);
    first.embark(*transport);
    getWorld().setAuthoritative(false);
    Removals removals(getWorld());
    getWorld().getUnitManager().remove(*transport);
    getWorld().getUnitManager().update(0.0);
    EXPECT_EQ(removals.ids.size(), 1u);
    EXPECT_EQ(first.getTransport(), nullptr);
    EXPECT_TRUE(first.isUpdated());
    EXPECT_EQ(getWorld().getUnitManager().find(first.getID()), &first);
}

} // namespace
