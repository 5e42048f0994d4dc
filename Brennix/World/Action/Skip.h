#pragma once

#include "Brennix/World/Type/Action.h"

namespace brennix::world::action {

// Passing the turn; producing buildings can skip.
class Skip : public Action {
public:
    explicit Skip(World& world);

    bool isHidden() const override { return true; }
    double getConsumedMovement(const ModifierParameters&) const override { return 0.0; }

    void registerWith(Actions& actions) override;
};

} // namespace brennix::world::action
