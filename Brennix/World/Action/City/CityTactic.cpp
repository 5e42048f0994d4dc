#include "Brennix/World/Action/City/CityTactic.h"

#include "Brennix/World/City/City.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

City& CityTactic::getCity() const
{
    auto* city = dynamic_cast<City*>(&getActor());
    FERUN_ASSERT(city);
    return *city;
}

} // namespace brennix::world::action
