#pragma once

#include "Ferun/Core/Serializable.h"

namespace brennix::world {

class World;

// One thing a modifier does, read from one element of its effect list. Attribute effects fold
// numbers into attribute evaluations; the effects that act on units, tiles, players and trait
// holders join with those entities. Effects are never saved or sent: every machine reads them
// from the same definitions.
class Effect : public ferun::core::Serializable {
public:
    explicit Effect(World& world) : world(world) {}
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;
    ~Effect() override = default;

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace brennix::world
