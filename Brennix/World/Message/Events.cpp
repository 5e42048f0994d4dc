#include "Brennix/World/Message/Events.h"

#include "Brennix/World/Message/Boneharrower.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

Events::Events(World& world) : world(world) {}

Events::~Events() = default;

void Events::initialize()
{
    FERUN_ASSERT(events.empty());
    if (worldParametersOf(world).isContentEnabled("Boneharrower")) {
        auto event = std::make_unique<Boneharrower>(world);
        boneharrower = event.get();
        events.push_back(std::move(event));
        boneharrower->initialize();
    }
}

void Events::processTurn()
{
    for (const std::unique_ptr<Event>& event : events) {
        event->processTurn();
    }
}

void Events::clear()
{
    boneharrower = nullptr;
    events.clear();
}

void Events::serialize(ferun::core::Packet& packet) const
{
    if (serializerPassOf(world) == 1) {
        packet.encode(static_cast<std::uint32_t>(events.size()));
        for (const std::unique_ptr<Event>& event : events) {
            packet.encode(event->getType());
            event->serialize(packet);
        }
        return;
    }
    for (const std::unique_ptr<Event>& event : events) {
        event->serialize(packet);
    }
}

void Events::deserialize(ferun::core::Packet& packet)
{
    if (serializerPassOf(world) != 1) {
        for (const std::unique_ptr<Event>& event : events) {
            event->deserialize(packet);
        }
        return;
    }
    // An event's first-pass record is its type number and at least its countdown and state.
    const std::uint32_t count = packet.readCount(sizeof(std::uint32_t) + sizeof(double) + sizeof(std::int32_t));
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        std::uint32_t type = 0;
        packet.decode(type);
        if (!packet.isValid()) {
            return;
        }
        if (type != Boneharrower::type) {
            FERUN_THROW("Invalid event type \"" + ferun::core::toString(type) + "\".");
        }
        auto event = std::make_unique<Boneharrower>(world);
        boneharrower = event.get();
        events.push_back(std::move(event));
        boneharrower->deserialize(packet);
    }
}

} // namespace brennix::world
