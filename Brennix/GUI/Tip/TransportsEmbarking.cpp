#include "Brennix/GUI/Tip/TransportsEmbarking.h"

#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

ferun::gui::Component* TransportsEmbarking::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("cargoPanel");
}

bool TransportsEmbarking::isApplicableToUnit(const bw::Unit& unit) const
{
    return isOwnUnit(unit) && isHUDMemberVisible("cargoPanel") && unit.getFreeCargoSlots() != 0;
}

} // namespace brennix::gui::tip
