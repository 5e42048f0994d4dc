#pragma once

#include "Brennix/World/Action/Unit/WeaponAction.h"

namespace brennix::world::action {

// A passive action whose enabled state switches its weapon on and off.
class ToggleWeapon : public WeaponAction {
public:
    explicit ToggleWeapon(World& world);

    // Binds the weapon and becomes its using action.
    void setActor(Actor* next) override;
    // The weapon is on while the action is enabled and unlocked.
    void setEnabled(bool next) override;
    void setRank(std::int32_t next) override;
};

// Announces its first rank to the unit's listeners as an upgrade.
class AttackBlorp : public ToggleWeapon {
public:
    using ToggleWeapon::ToggleWeapon;

    void setRank(std::int32_t next) override;
};

} // namespace brennix::world::action
