#pragma once

#include "Brennix/World/Entity/Event.h"

#include <memory>
#include <vector>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class Boneharrower;
class World;

// The world's events, in the order they were made; saved with the world.
class Events {
public:
    explicit Events(World& world);
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;
    ~Events();

    // For a new game: the wandering unit's event when its content switch is on. Asserts
    // "events.empty()".
    void initialize();
    // Each event's turn, once per game turn.
    void processTurn();
    // Empties the container (the world is cleared before a load).
    void clear();

    // Pass 1: the count and, per event, its type number and record; other passes only each
    // event's record. Reading pass 1 makes the events (throws "Invalid event type \"<n>\"." for
    // a kind nobody knows); the count is bounded by the bytes left.
    void serialize(ferun::core::Packet& packet) const;
    void deserialize(ferun::core::Packet& packet);

    Boneharrower* getBoneharrower() const { return boneharrower; }
    const std::vector<std::unique_ptr<Event>>& getEvents() const { return events; }

private:
    std::vector<std::unique_ptr<Event>> events;
    Boneharrower* boneharrower = nullptr;
    World& world;
};

} // namespace brennix::world
