#include "Brennix/GUI/Tip/Loyalty.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

ferun::gui::Component* Loyalty::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMemberOf("cityResourcesPanel", "loyaltyValueLabel");
}

bool Loyalty::isApplicableToCity(const bw::City& city) const
{
    const bw::resource::CityResources& resources = city.getResources();
    return bw::resource::get<bw::resource::Loyalty>(bw::resource::block<bw::resource::Resources>(resources)) <= -1.0;
}

} // namespace brennix::gui::tip
