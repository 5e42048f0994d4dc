#include "Brennix/World/Action/City/IthmereiArrivals.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/AI/CityStrategy.h"

namespace brennix::world::action {

double IthmereiArrivals::getScore(const Tile*) const
{
    const City& city = getCity();
    const ai::CityStrategy& strategy = city.getStrategy();
    if (strategy.getWeight(16) > 0.0) {
        return 0.0;
    }
    const std::uint32_t required = city.getPopulationRequired();
    if (required + 1 < city.getResources().getPopulation()) {
        return 0.0;
    }
    return strategy.getPopulationLimitWeight() == 0.0 ? 1.0 : 0.0;
}

} // namespace brennix::world::action
