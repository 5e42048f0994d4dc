#include "Brennix/GUI/World/Overlay.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/World/OverlayContainer.h"
#include "Ferun/Core/BlueprintManager.h"

namespace brennix::gui::world {

Overlay::Overlay(GUI& gui) : ferun::gui::Container(gui)
{
    registerComponent("unitOverlayContainer", unitOverlayContainer);
    setBlueprint(&gui.getBlueprintManager().get("World/Overlay", true));
}

Overlay::~Overlay() = default;

void Overlay::update(double seconds)
{
    ferun::gui::Container::update(seconds);
    time += seconds;
}

} // namespace brennix::gui::world
