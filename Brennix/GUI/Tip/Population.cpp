#include "Brennix/GUI/Tip/Population.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

ferun::gui::Component* Population::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMemberOf("cityResourcesPanel", "populationValueLabel");
}

bool Population::isApplicableToCity(const bw::City& city) const
{
    const bw::resource::CityResources& resources = city.getResources();
    const double limit = bw::resource::get<bw::resource::PopulationLimit>(
        bw::resource::block<bw::resource::Resources>(resources));
    return static_cast<double>(resources.getPopulation()) >= limit - 2.0;
}

} // namespace brennix::gui::tip
