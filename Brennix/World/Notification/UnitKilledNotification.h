#pragma once

#include "Brennix/World/Notification/UnitEncounterNotification.h"

namespace brennix::world {

// The defender died in the fight.
class UnitKilledNotification : public UnitEncounterNotification {
public:
    using UnitEncounterNotification::UnitEncounterNotification;

    std::string getName() const override;
};

} // namespace brennix::world
