#pragma once

#include "Brennix/World/Type/Conditions.h"

namespace brennix::world {

// The "player" group: tests a player. Actions, buildings, encounters and units arrive as their
// player; a tile arrives as its outpost owner and holds outright without one.
class PlayerConditions : public Conditions {
public:
    using Conditions::Conditions;

    void deserializeNode(const Node& node) override;

    using Conditions::matchesPlayer;
    bool matchesAction(const ActionConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
};

} // namespace brennix::world
