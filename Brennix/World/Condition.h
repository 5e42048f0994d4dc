#pragma once

#include "Ferun/Core/Serializable.h"

namespace brennix::world {

class Player;
class PlayerConditionParameters;
class World;

// A node of a condition tree, read once from a definition and then only asked. Every match
// operation a node does not override answers false. Trees are never saved or sent: every
// machine reads them from the same definitions.
class Condition : public ferun::core::Serializable {
public:
    explicit Condition(World& world) : world(world) {}
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;
    ~Condition() override = default;

    virtual bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const;

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace brennix::world
