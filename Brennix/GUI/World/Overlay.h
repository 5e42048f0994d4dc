#pragma once

#include "Ferun/GUI/Container.h"

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class OverlayContainer;

// The 2-D layer over the map on which the world's entities show their overlays; the unit
// overlays sit in a container of their own that the player can switch off, and the yield
// overlays follow the show-yields flag. The game GUI advances it every frame a game is shown.
class Overlay : public ferun::gui::Container {
public:
    explicit Overlay(GUI& gui);
    ~Overlay() override;

    void update(double seconds) override;

    OverlayContainer* getUnitOverlayContainer() const { return unitOverlayContainer; }
    bool isShowYields() const { return showYields; }
    void setShowYields(bool value) { showYields = value; }
    double getTime() const { return time; }

private:
    OverlayContainer* unitOverlayContainer = nullptr;
    bool showYields = false;
    double time = 0.0;
};

} // namespace brennix::gui::world
