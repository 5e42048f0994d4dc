#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace brennix::world {

class Pathfinder;
class Tile;
class Unit;
class World;
namespace action {
class Action;
}

struct MovementAreaParameters {
    // The move (null) or a selected action that moves the unit.
    const action::Action* action = nullptr;
    Unit* unit = nullptr;
};

// The tiles a unit can reach in this turn, found by one path search towards every tile within
// eight steps, spread over the world's pool with one job per world pathfinder.
class MovementArea {
public:
    explicit MovementArea(World& world) : world(world) {}

    // The reachable tiles in id order (the unit's own tile while it has movement left).
    std::vector<Tile*> compute(const MovementAreaParameters& parameters);

    // One job: takes candidates by the shared index until none is left.
    void collectReachableTiles(const MovementAreaParameters& parameters, const std::vector<Tile*>& candidates,
                               std::atomic<std::uint32_t>& index, Pathfinder& pathfinder, std::vector<Tile*>& reachable,
                               std::mutex& mutex) const;

private:
    World& world;
};

} // namespace brennix::world
