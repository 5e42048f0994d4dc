#include "Brennix/GUI/Tip/GlobalPooledResources.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/Player.h"

namespace brennix::gui::tip {

ferun::gui::Component* GlobalPooledResources::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMemberOf("topBar", "resourcesLabel");
}

bool GlobalPooledResources::isApplicableToCity(const bw::City& city) const
{
    return city.getPlayer().getCities().size() >= 2;
}

} // namespace brennix::gui::tip
