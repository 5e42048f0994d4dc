#include "Brennix/GUI/Tip/CityResources.h"

namespace brennix::gui::tip {

ferun::gui::Component* CityResources::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("cityResourcesPanel");
}

bool CityResources::isApplicable() const
{
    return isHUDMemberVisible("cityResourcesPanel");
}

} // namespace brennix::gui::tip
