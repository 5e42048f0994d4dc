#pragma once

#include <vector>

namespace brennix::world {
class City;
class Tile;
class Unit;
struct Path;
namespace action {
class Action;
}
} // namespace brennix::world

namespace brennix::gui::world {

// The map marks the selection controller draws through: the circles under the selected unit and
// the hovered target, the reachable tiles, the line of a path, the tiles an action or an attack
// could reach, the tiles a tip points at and a city's rally line. Each call replaces what that
// mark showed; null or empty clears it. The scene's overlay root implements it; the world
// screen hands it to the controller, which draws nothing without one.
class SelectionOverlay {
public:
    virtual ~SelectionOverlay() = default;

    virtual void setSelectionCircle(const brennix::world::Unit* unit) = 0;
    virtual void setTargetCircle(const brennix::world::Tile* tile, bool valid) = 0;
    virtual void setMovementArea(const std::vector<brennix::world::Tile*>& tiles) = 0;
    // The path belongs to the world's pathfinder and changes with its next search: the line
    // keeps what it needs of it before returning.
    virtual void setMovementLine(const brennix::world::Path* path) = 0;
    virtual void setActionHighlights(const brennix::world::action::Action* action) = 0;
    virtual void setAttackHighlights(const brennix::world::Unit* unit, const brennix::world::Tile* tile) = 0;
    virtual void setTipHighlights(const std::vector<brennix::world::Tile*>& tiles) = 0;
    virtual void setRallyLine(const brennix::world::City* city) = 0;
};

} // namespace brennix::gui::world
