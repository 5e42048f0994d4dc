#pragma once

#include "Brennix/Scene/Player/State/State.h"

#include <string>

namespace brennix::scene::player::state {

// A strike from orbit on the order's target tile: a beam from high above and the explosions of
// the strike's weapon type on the ground.
class OrbitalBombardment : public State {
public:
    OrbitalBombardment(Player& player, const world::action::Action& action);

    // Asserts "targetTile". A weapon type the data lacks (with no fallback) leaves the explosions
    // out after one warning.
    void begin() override;

    const std::string& getBlueprintName() const { return blueprintName; }
    const std::string& getWeaponTypeName() const { return weaponTypeName; }

protected:
    OrbitalBombardment(Player& player, const world::action::Action& action, std::string blueprintName,
                       std::string weaponTypeName);

private:
    std::string blueprintName;
    std::string weaponTypeName;
};

} // namespace brennix::scene::player::state
