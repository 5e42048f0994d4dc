#include "Brennix/GUI/World/OverlayContainer.h"

#include "Brennix/GUI/GUI.h"

namespace brennix::gui::world {

OverlayContainer::OverlayContainer(GUI& gui) : ferun::gui::Container(gui) {}

OverlayContainer::~OverlayContainer() = default;

} // namespace brennix::gui::world
