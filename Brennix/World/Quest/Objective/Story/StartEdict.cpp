#include "Brennix/World/Quest/Objective/Story/StartEdict.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

StartEdict::StartEdict(Stage& stage) : Objective(stage) {}

void StartEdict::addToListeners() { getWorld().getCityManager().getListeners().add(*this); }

void StartEdict::removeFromListeners() { getWorld().getCityManager().getListeners().remove(*this); }

void StartEdict::onMessage(const CityOrderBegunMessage& message)
{
    const City* city = message.findEntity();
    if (city != nullptr && city->findPlayer() == &getPlayer()) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
