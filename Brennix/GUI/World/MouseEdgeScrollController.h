#pragma once

#include "Ferun/GUI/Component.h"

namespace brennix::gui::world {

class WorldScreen;

// Scrolls the map while the cursor touches an edge of a full-screen display (within 4 pixels)
// and the world HUD is shown. It never consumes an event.
class MouseEdgeScrollController : public ferun::gui::Component {
public:
    static constexpr float edge = 4;

    explicit MouseEdgeScrollController(WorldScreen& worldScreen);
    ~MouseEdgeScrollController() override;

    bool processInput() override;

private:
    WorldScreen& worldScreen;
};

} // namespace brennix::gui::world
