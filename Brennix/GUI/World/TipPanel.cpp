#include "Brennix/GUI/World/TipPanel.h"

#include "Brennix/GUI/GUI.h"
#include "Ferun/Core/BlueprintManager.h"

namespace brennix::gui::world {

TipPanel::TipPanel(GUI& gui) : ferun::gui::Panel(gui, &gui.getBlueprintManager().get("World/TipPanel", true))
{
    setVisible(false, false, false);
}

TipPanel::~TipPanel() = default;

} // namespace brennix::gui::world
