#pragma once

#include "Brennix/World/Notification/UnitEncounterNotification.h"

namespace brennix::world {

// The defender survived the fight.
class UnitAttackedNotification : public UnitEncounterNotification {
public:
    using UnitEncounterNotification::UnitEncounterNotification;

    std::string getName() const override;
};

} // namespace brennix::world
