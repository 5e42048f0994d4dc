#include "Brennix/World/Quest/Objective/City/FoundCity.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Map/Feature.h"

namespace brennix::world::quest::objective {

void FoundCity::addToListeners() { getWorld().getCityManager().getListeners().add(*this); }

void FoundCity::removeFromListeners() { getWorld().getCityManager().getListeners().remove(*this); }

void FoundCity::start()
{
    Objective::start();
    if (getPlayer().getCities().size() >= 2) {
        complete();
    }
}

void FoundCity::onMessage(const CityFoundedMessage& message)
{
    const City* city = message.findEntity();
    if (city != nullptr && &city->getPlayer() == &getPlayer() && getPlayer().getCities().size() >= 2) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
