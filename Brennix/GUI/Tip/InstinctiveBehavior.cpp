#include "Brennix/GUI/Tip/InstinctiveBehavior.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

std::string InstinctiveBehavior::getActionName() const
{
    return "Morvrins/InstinctiveBehaviourOverride";
}

ferun::gui::Component* InstinctiveBehavior::getTargetComponent(const world::SelectionController&) const
{
    return findSelectionPanelButton(getActionName());
}

bool InstinctiveBehavior::isApplicableToUnit(const bw::Unit& unit) const
{
    return isOwnUnit(unit) && unit.getType().getName() == "Morvrins/Chitterin" && isShakenOrBroken(unit);
}

} // namespace brennix::gui::tip
