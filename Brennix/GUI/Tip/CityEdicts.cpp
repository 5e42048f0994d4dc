#include "Brennix/GUI/Tip/CityEdicts.h"

namespace brennix::gui::tip {

ferun::gui::Component* CityEdicts::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("cityActionsPanel");
}

bool CityEdicts::isApplicable() const
{
    return isHUDMemberVisible("cityActionsPanel") && isFaction("Brannockhelder");
}

} // namespace brennix::gui::tip
