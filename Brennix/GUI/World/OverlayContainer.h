#pragma once

#include "Ferun/GUI/Container.h"

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

// A plain container with a type of its own, so that the overlay layer's holders can be told
// from other containers.
class OverlayContainer : public ferun::gui::Container {
public:
    explicit OverlayContainer(GUI& gui);
    ~OverlayContainer() override;
};

} // namespace brennix::gui::world
