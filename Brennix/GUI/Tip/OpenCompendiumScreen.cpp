#include "Brennix/GUI/Tip/OpenCompendiumScreen.h"

namespace brennix::gui::tip {

ferun::gui::Component* OpenCompendiumScreen::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("compendiumButton");
}

bool OpenCompendiumScreen::isApplicable() const
{
    return getTurn() > 5;
}

} // namespace brennix::gui::tip
