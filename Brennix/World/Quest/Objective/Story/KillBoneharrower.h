#pragma once

#include "Brennix/World/Message/BoneharrowerListener.h"
#include "Brennix/World/Quest/Objective/Unit/KillUnit.h"

#include <cstdint>

namespace brennix::world::quest::objective {

// Counts kills as KillUnit does; while the wandering unit of the world's event is on the map it
// tells how many turns are left before the unit leaves.
class KillBoneharrower : public KillUnit, public BoneharrowerListener {
public:
    using KillUnit::KillUnit;

    // Pass 1: the kills, then the turns left.
    void deserialize(ferun::core::Packet& packet) override;
    using KillUnit::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    // Both listeners; asserts "getWorld().getEvents().getBoneharrower()" after the unit manager's.
    void addToListeners() override;
    void removeFromListeners() override;
    // The active text (type, kills, target, turns left) while the unit is on the map, else the
    // inactive one with the type's name.
    std::string getDescription() const override;

    void onMessage(const BoneharrowerUpdatedMessage& message) override;
    using KillUnit::onMessage;

    std::int32_t getTurnsLeft() const { return turnsLeft; }

private:
    std::int32_t turnsLeft = 0;
};

} // namespace brennix::world::quest::objective
