#include "Brennix/GUI/Tip/Attacking.h"

namespace brennix::gui::tip {

ferun::gui::Component* Attacking::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("battlePanel");
}

bool Attacking::isApplicable() const
{
    return isHUDMemberVisible("battlePanel");
}

} // namespace brennix::gui::tip
