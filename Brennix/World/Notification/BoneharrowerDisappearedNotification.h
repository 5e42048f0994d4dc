#pragma once

#include "Brennix/World/Notification/UnitNotification.h"

namespace brennix::world {

// The wandering neutral unit has left the map: for its owner, the neutral player.
class BoneharrowerDisappearedNotification : public UnitNotification {
public:
    using UnitNotification::UnitNotification;

    std::string getName() const override;
    bool isAlert() const override { return false; }
};

} // namespace brennix::world
