#include "Brennix/GUI/Tip/UnholyRites.h"

namespace brennix::gui::tip {

ferun::gui::Component* UnholyRites::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("cityActionsPanel");
}

bool UnholyRites::isApplicable() const
{
    return isHUDMemberVisible("cityActionsPanel") && isFaction("EclipseHalvorenites");
}

} // namespace brennix::gui::tip
