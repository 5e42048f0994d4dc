#pragma once

#include "Brennix/World/Notification/UnitNotification.h"

namespace brennix::world {

// The wandering neutral unit has come onto the map (an alert): for its owner, the neutral player.
class BoneharrowerAppearedNotification : public UnitNotification {
public:
    using UnitNotification::UnitNotification;

    std::string getName() const override;
    bool isAlert() const override { return true; }
};

} // namespace brennix::world
