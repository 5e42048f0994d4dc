#pragma once

#include <cstdint>

namespace brennix::world {

class Tile;
class Unit;
namespace action {
class Action;
}

// A path request: from where to where, for which unit (none: an abstract walker that only
// heeds the map edge and the level differences), and the limits and switches of the search.
// A plain value, copied into the answer.
class PathParameters {
public:
    static constexpr std::uint32_t noLimit = 0xFFFFFFFFu;

    // The unit's current order's action, if any, adjusts its movement.
    PathParameters(Tile* start, Tile* goal, Unit* unit);
    // From the unit's tile; goal and action unset.
    explicit PathParameters(Unit& unit);

    // Assert "goal" and "start" when unset.
    Tile& getGoal() const;
    Tile& getStart() const;

    const action::Action* action = nullptr;
    bool penalizeWireWeed = true;
    bool useControlledPlayerView = false;
    bool stopAtZoneOfControl = false;
    Tile* goal = nullptr;
    std::uint32_t maxSteps = 8;
    std::uint32_t maxLevelDifference = noLimit;
    bool meleeOnly = false;
    Tile* start = nullptr;
    std::uint32_t maxTurns = noLimit;
    Unit* unit = nullptr;
};

} // namespace brennix::world
