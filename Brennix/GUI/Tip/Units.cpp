#include "Brennix/GUI/Tip/Units.h"

namespace brennix::gui::tip {

ferun::gui::Component* Units::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("selectionPanel");
}

bool Units::isApplicableToUnit(const bw::Unit&) const
{
    return getTurn() > 2 && isHUDMemberHidden("reportPanel") && isShown(5);
}

} // namespace brennix::gui::tip
