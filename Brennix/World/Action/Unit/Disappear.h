#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// The unit's last order but one: it leaves the map after its death.
class Disappear : public UnitAction {
public:
    explicit Disappear(World& world);

    void registerWith(Actions& actions) override;
    // A dead unit's death-triggered action takes over; otherwise the unit's active traits react
    // (their disappearance areas and modifiers).
    void begin() override;
    // "Remove".
    void end() override;
};

} // namespace brennix::world::action
