#include "Brennix/GUI/Tip/Items.h"

namespace brennix::gui::tip {

ferun::gui::Component* Items::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("unclaimedItemsPanel");
}

bool Items::isApplicable() const
{
    return isHUDMemberVisible("unclaimedItemsPanel");
}

} // namespace brennix::gui::tip
