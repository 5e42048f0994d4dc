#pragma once

#include "Brennix/Scene/Player/State/State.h"

#include <string>

namespace brennix::scene::player::state {

// A look from orbit at the order's target tile: one system on the ground there.
class OrbitalScan : public State {
public:
    OrbitalScan(Player& player, const world::action::Action& action);

    // Asserts "targetTile".
    void begin() override;

    const std::string& getBlueprintName() const { return blueprintName; }

protected:
    OrbitalScan(Player& player, const world::action::Action& action, std::string blueprintName);

private:
    std::string blueprintName;
};

} // namespace brennix::scene::player::state
