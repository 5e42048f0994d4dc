#pragma once

#include "Ferun/Core/Serializable.h"

#include <cstdint>

namespace brennix::world {

class World;

// A rule-driven happening of the world that belongs to no player: made for a new game or read
// from a save, advanced once per game turn, saved pass by pass with the world.
class Event : public ferun::core::Serializable {
public:
    explicit Event(World& world) : world(world) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() override = default;

    // The number a save knows the kind by.
    virtual std::uint32_t getType() const = 0;
    // Once, for a new game.
    virtual void initialize() = 0;
    // Once per game turn, on the world that runs the rules.
    virtual void processTurn() = 0;

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace brennix::world
