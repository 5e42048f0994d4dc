#include "Brennix/Network/WorldChecksum.h"

#include "Brennix/World/Message/Boneharrower.h"
#include "Brennix/World/Message/Events.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Random.h"

#include <gtest/gtest.h>

namespace brennix::network {
namespace {

// What each machine keeps of its own (the seat it controls, the last order id it gave, the
// pings of its connections, its random engine, the wandering unit's progress) leaves the checksum
// as it was, and is put back afterwards; a change of the game changes it.
TEST(WorldChecksumTest, LeavesOutEachMachinesOwnStateAndPutsItBack)
{
    brennix::test::TestWorld data;
    world::World& world = data.get();
    const brennix::test::WholeGame game(world, {{"Alpha", "Beta"}, 0, 3, 1});
    world::Player& seat = world.getPlayerManager().get(1);
    const std::uint32_t checksum = WorldChecksum::compute(world);
    EXPECT_EQ(WorldChecksum::compute(world), checksum);

    world.setControllerID(1);
    world::Order::setLastID(world::Order::getLastID() + 17);
    seat.setPing(0.25);
    ferun::core::Random::getEngine().discard(3);
    const std::uint32_t lastOrderID = world::Order::getLastID();
    const ferun::core::MersenneTwister engine = ferun::core::Random::getEngine();
    EXPECT_EQ(WorldChecksum::compute(world), checksum);
    EXPECT_EQ(world.getControllerID(), 1u);
    EXPECT_EQ(world::Order::getLastID(), lastOrderID);
    EXPECT_DOUBLE_EQ(seat.getPing(), 0.25);
    EXPECT_TRUE(ferun::core::Random::getEngine() == engine);

    // Only the host's turns move the wandering unit's event; a joined machine keeps its copy as
    // the whole world brought it.
    world::Boneharrower* event = world.getEvents().getBoneharrower();
    ASSERT_NE(event, nullptr);
    event->setCountdown(event->getCountdown() - 4.0);
    const double countdown = event->getCountdown();
    EXPECT_EQ(WorldChecksum::compute(world), checksum);
    EXPECT_EQ(event->getCountdown(), countdown);

    seat.setName(seat.getName() + " II");
    EXPECT_NE(WorldChecksum::compute(world), checksum);
}

} // namespace
} // namespace brennix::network
