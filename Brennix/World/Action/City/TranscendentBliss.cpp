#include "Brennix/World/Action/City/TranscendentBliss.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/AI/CityStrategy.h"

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
