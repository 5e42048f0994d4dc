#include "Brennix/World/CityStrategy.h"

#include "Brennix/World/City.h"
#include "Brennix/World/Player.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::ai {

double CityStrategy::getWeight(std::size_t number) const
{
    switch (number) {
    case tileAcquisitionNumber:
        return tileAcquisitionWeight;
    case constructionNumber:
        return constructionWeight;
    case influenceRadiusNumber:
        return influenceRadiusWeight;
    case loyaltyNumber:
        return loyaltyWeight;
    case populationLimitNumber:
        return populationLimitWeight;
    default:
        return getPlayer().getStrategy().getWeight(number);
    }
}

void CityStrategy::setWeight(std::size_t number, double value)
{
    switch (number) {
    case tileAcquisitionNumber:
        tileAcquisitionWeight = value;
        break;
    case constructionNumber:
        constructionWeight = value;
        break;
    case influenceRadiusNumber:
        influenceRadiusWeight = value;
        break;
    case loyaltyNumber:
        loyaltyWeight = value;
        break;
    case populationLimitNumber:
        populationLimitWeight = value;
        break;
    default:
        FERUN_ASSERT_MSG(false, "a city sets only its own weights");
    }
}

Player& CityStrategy::getPlayer() const { return city.getPlayer(); }

} // namespace brennix::world::ai
