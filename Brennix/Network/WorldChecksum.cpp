#include "Brennix/Network/WorldChecksum.h"

#include "Brennix/World/Message/Boneharrower.h"
#include "Brennix/World/Message/Events.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace brennix::network {

namespace {

// The machine's own state, set to fixed values for the life of the object.
class FixedMachineState {
public:
    explicit FixedMachineState(world::World& world)
        : world(world), controller(world.getControllerID()), lastOrderID(world::Order::getLastID()),
          pass(world.getSerializer().getPass()), engine(ferun::core::Random::getEngine()),
          event(world.getEvents().getBoneharrower())
    {
        if (event != nullptr) {
            progress = event->getProgress();
            event->setProgress({});
        }
        world.setControllerID(0);
        world::Order::setLastID(0);
        ferun::core::Random::getEngine() = ferun::core::MersenneTwister();
        world.getPlayerManager().forEach([this](world::Player& player) {
            pings.push_back(player.getPing());
            player.setPing(0.0);
        });
    }
    FixedMachineState(const FixedMachineState&) = delete;
    FixedMachineState& operator=(const FixedMachineState&) = delete;
    ~FixedMachineState()
    {
        std::size_t index = 0;
        world.getPlayerManager().forEach([&](world::Player& player) { player.setPing(pings.at(index++)); });
        world.getSerializer().setPass(pass);
        world.setControllerID(controller);
        world::Order::setLastID(lastOrderID);
        ferun::core::Random::getEngine() = engine;
        if (event != nullptr) {
            event->setProgress(progress);
        }
    }

private:
    world::World& world;
    std::uint32_t controller;
    std::uint32_t lastOrderID;
    int pass;
    // The host's rules draw from it; a joined machine's replica follows the host's messages.
    ferun::core::MersenneTwister engine;
    std::vector<double> pings;
    // Only the host's turns move the wandering unit's event; a joined machine keeps it as the
    // whole world brought it.
    world::Boneharrower* event;
    world::Boneharrower::Progress progress;
};

} // namespace

std::uint32_t WorldChecksum::compute(world::World& world)
{
    const FixedMachineState fixed(world);
    world::Serializer& serializer = world.getSerializer();
    ferun::core::CRC32 crc;
    for (int pass = 1; pass <= world::Serializer::passCount; ++pass) {
        serializer.setPass(pass);
        ferun::core::Packet whole;
        world.serialize(whole);
        ferun::core::Packet notifications;
        world.getNotificationManager().serialize(notifications, pass);
        const std::vector<char>& bytes = whole.getData();
        const std::vector<char>& tail = notifications.getData();
        if (tail.size() > bytes.size() ||
            !std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size()))) {
            throw std::logic_error("The world's pass " + std::to_string(pass) + " does not end with its notifications.");
        }
        crc.process(bytes.data(), bytes.size() - tail.size());
    }
    return crc.value();
}

} // namespace brennix::network
