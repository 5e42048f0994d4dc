#include "Brennix/GUI/Tip/MutatedBeyondReason.h"

#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

ferun::gui::Component* MutatedBeyondReason::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMemberOf("selectionPanel", "traitsContainer");
}

bool MutatedBeyondReason::isApplicableToUnit(const bw::Unit& unit) const
{
    return isOwnUnit(unit) && unit.hasTrait("EclipseHalvorenites/MutatedBeyondReason");
}

} // namespace brennix::gui::tip
