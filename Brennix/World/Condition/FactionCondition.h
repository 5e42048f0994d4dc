#pragma once

#include "Brennix/World/Type/Condition.h"

namespace brennix::world {

class Faction;

// Holds for a player of the faction and for a unit whose type belongs to it (the unit's owner
// plays no part). Other settings than "name" only warn.
class FactionCondition : public Condition {
public:
    using Condition::Condition;

    void deserializeNode(const Node& node) override;

    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;

    // Asserts "faction".
    const Faction& getFaction() const;

private:
    const Faction* faction = nullptr;
};

class NoFactionCondition : public FactionCondition {
public:
    using FactionCondition::FactionCondition;

    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
};

} // namespace brennix::world
