#include "Brennix/GUI/Tip/Colonization.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

std::string Colonization::getActionName() const
{
    return "FoundCity";
}

ferun::gui::Component* Colonization::getTargetComponent(const world::SelectionController&) const
{
    return findSelectionPanelButton(getActionName());
}

const bw::Tile* Colonization::getTargetTileForAction(const world::SelectionController& selection) const
{
    return getVisibleSetTarget(selection);
}

bool Colonization::isApplicableToUnit(const bw::Unit& unit) const
{
    return isOwnUnit(unit) && unit.getActions().find("FoundCity") != nullptr;
}

} // namespace brennix::gui::tip
