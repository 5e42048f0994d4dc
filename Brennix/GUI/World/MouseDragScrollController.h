#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/GUI/Component.h"

namespace brennix::gui::world {

class WorldScreen;

// Drags the map with the left button: the ground point grabbed on the plane of height 0 stays
// under the cursor. The first 8 pixels of travel still count as a click on the map; after that
// the drag takes the mouse's events and the release ends no click.
class MouseDragScrollController : public ferun::gui::Component {
public:
    static constexpr float clickDistance = 8;

    explicit MouseDragScrollController(WorldScreen& worldScreen);
    ~MouseDragScrollController() override;

    bool processInput() override;

    bool isDragging() const { return dragging; }
    float getDragDistance() const { return dragDistance; }

private:
    // The point under the cursor on the plane of height 0.
    ferun::core::Vector pointUnderCursor() const;

    WorldScreen& worldScreen;
    ferun::core::Vector dragStart{0, 0, 0, 1};
    bool dragging = false;
    float dragDistance = 0;
};

} // namespace brennix::gui::world
