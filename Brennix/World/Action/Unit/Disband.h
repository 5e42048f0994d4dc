#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// The player dismissing a unit.
class Disband : public UnitAction {
public:
    explicit Disband(World& world);

    // The death experience as for a death without killer, then "Disappear".
    void end() override;
    bool isAvailable() const override { return false; }
    // Never for an artefact.
    bool isUsable() const override;
    bool isValid(const Tile*) const override { return true; }
    bool requiresConfirmation() const override { return true; }
};

} // namespace brennix::world::action
