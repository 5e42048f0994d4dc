#include "Brennix/World/Quest/Objective/Story/ProduceLoyaltyFromUtopiaPerTurn.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Player.h"

#include <algorithm>
#include <limits>

namespace brennix::world::quest::objective {

double ProduceLoyaltyFromUtopiaPerTurn::getResourcesPerTurn() const
{
    double largest = std::numeric_limits<double>::lowest();
    for (const City* city : getPlayer().getCities()) {
        const resource::ResourcesFromUtopia& utopia = city->getResources();
        largest = std::max(largest, resource::get<resource::Loyalty>(utopia));
    }
    return largest;
}

} // namespace brennix::world::quest::objective
