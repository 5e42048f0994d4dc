#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>

namespace brennix::world::quest::objective {

// The player's saint stands next to the player's gate (the unit of the player's token followed
// by "Gate"); she then carries the player's token followed by "Miravelle".
class ClaimLumveyGateWithMiravelle : public Objective, public UnitListener {
public:
    static constexpr std::uint32_t noUnit = 0xFFFFFFFFu;

    using Objective::Objective;

    // Pass 2: the gate's id (-1 for none).
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    // Finds the gate ("No unit with token" when the player has none) before anything listens.
    void start() override;

    void onMessage(const UnitUpdatedMessage& message) override;
    void onMessage(const UnitRemovedMessage& message) override;
    using UnitListener::onMessage;

    // The gate while it exists; none before the start and once it is gone.
    Unit* findGate() const;

private:
    std::uint32_t gateID = noUnit;
};

} // namespace brennix::world::quest::objective
