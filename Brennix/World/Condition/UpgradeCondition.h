#pragma once

#include "Brennix/World/Type/Condition.h"

namespace brennix::world {

class Upgrade;

// Holds for a player that has researched the upgrade.
class UpgradeCondition : public Condition {
public:
    using Condition::Condition;

    void deserializeNode(const Node& node) override;

    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;

    // Asserts "upgrade".
    const Upgrade& getUpgrade() const;

private:
    const Upgrade* upgrade = nullptr;
};

class NoUpgradeCondition : public UpgradeCondition {
public:
    using UpgradeCondition::UpgradeCondition;

    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;
};

} // namespace brennix::world
