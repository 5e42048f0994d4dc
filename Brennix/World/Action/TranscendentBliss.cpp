#include "Brennix/World/Action/TranscendentBliss.h"

#include "Brennix/World/City.h"
#include "Brennix/World/CityStrategy.h"

namespace brennix::world::action {

double TranscendentBliss::getScore(const Tile*) const
{
    const ai::CityStrategy& strategy = getCity().getStrategy();
    const double loyalty = strategy.getLoyaltyWeight();
    if (strategy.getWeight(16) > loyalty) {
        return 0.0;
    }
    return loyalty;
}

} // namespace brennix::world::action
