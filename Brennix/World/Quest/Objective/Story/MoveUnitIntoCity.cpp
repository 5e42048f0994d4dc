#include "Brennix/World/Quest/Objective/Story/MoveUnitIntoCity.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::quest::objective {

void MoveUnitIntoCity::onMessage(const UnitUpdatedMessage& message)
{
    const Unit* unit = message.findEntity();
    if (!isAbout(unit)) {
        return;
    }
    const std::vector<City*> cities = getPlayer().getCities();
    if (!cities.empty() && cities.front()->findTile() != nullptr && cities.front()->findTile() == unit->findTile()) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
