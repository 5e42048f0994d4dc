#include "Brennix/GUI/Tip/CityBuildings.h"

namespace brennix::gui::tip {

ferun::gui::Component* CityBuildings::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("cityBuildingsPanel");
}

bool CityBuildings::isApplicable() const
{
    return isHUDMemberVisible("cityBuildingsPanel");
}

} // namespace brennix::gui::tip
