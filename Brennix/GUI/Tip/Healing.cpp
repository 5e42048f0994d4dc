#include "Brennix/GUI/Tip/Healing.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

std::string Healing::getActionName() const
{
    return "Heal";
}

ferun::gui::Component* Healing::getTargetComponent(const world::SelectionController&) const
{
    return findSelectionPanelButton(getActionName());
}

bool Healing::isApplicableToUnit(const bw::Unit& unit) const
{
    return isOwnUnit(unit) && unit.getHitpointsMax() > unit.getHitpoints() && findEnemyInRange(unit) == nullptr;
}

} // namespace brennix::gui::tip
