#include "Brennix/GUI/Tip/MarksOfEclipse.h"

namespace brennix::gui::tip {

ferun::gui::Component* MarksOfEclipse::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("playerActionsPanel");
}

bool MarksOfEclipse::isApplicable() const
{
    return isHUDMemberVisible("playerActionsPanel") && isFaction("EclipseHalvorenites");
}

} // namespace brennix::gui::tip
