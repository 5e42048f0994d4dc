#include "Brennix/GUI/Tip/ColonizationOssurns.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

std::string ColonizationOssurns::getActionName() const
{
    return "FoundCityOssurns";
}

ferun::gui::Component* ColonizationOssurns::getTargetComponent(const world::SelectionController&) const
{
    return findSelectionPanelButton(getActionName());
}

const bw::Tile* ColonizationOssurns::getTargetTileForAction(const world::SelectionController& selection) const
{
    return getVisibleSetTarget(selection);
}

bool ColonizationOssurns::isApplicableToUnit(const bw::Unit& unit) const
{
    return isOwnUnit(unit) && unit.getActions().find("FoundCityOssurns") != nullptr;
}

} // namespace brennix::gui::tip
