#include "Brennix/GUI/Tip/Heroes.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

std::string Heroes::getActionName() const
{
    return "LevelUp";
}

ferun::gui::Component* Heroes::getTargetComponent(const world::SelectionController&) const
{
    return findSelectionPanelButton(getActionName());
}

bool Heroes::isApplicableToUnit(const bw::Unit& unit) const
{
    return isOwnUnit(unit) && unit.isHero();
}

} // namespace brennix::gui::tip
