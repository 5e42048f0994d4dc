#include "Brennix/World/Quest/Objective/City/ExecuteCityOrder.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

void ExecuteCityOrder::addToListeners() { getWorld().getCityManager().getListeners().add(*this); }

void ExecuteCityOrder::removeFromListeners() { getWorld().getCityManager().getListeners().remove(*this); }

void ExecuteCityOrder::onMessage(const CityOrderBegunMessage& message)
{
    if (const City* actor = message.findEntity()) {
        count(actor->findPlayer(), actor->getCurrentOrder());
    }
}

} // namespace brennix::world::quest::objective
