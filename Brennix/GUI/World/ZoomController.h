#pragma once

#include "Ferun/GUI/Component.h"

namespace brennix::gui::world {

class WorldScreen;

// Zooms the map with the mouse wheel: each notch moves the camera's target zoom by 0.2,
// which stays within [0.2, 1].
class ZoomController : public ferun::gui::Component {
public:
    static constexpr double step = 0.2;
    static constexpr double nearest = 0.2;
    static constexpr double farthest = 1.0;

    explicit ZoomController(WorldScreen& worldScreen);
    ~ZoomController() override;

    bool processInput() override;

private:
    WorldScreen& worldScreen;
};

} // namespace brennix::gui::world
