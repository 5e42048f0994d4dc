#pragma once

#include "Brennix/World/Condition/ValueCondition.h"

namespace brennix::world {

// Compares how many of the world's tiles have an outpost of the player (a city's player).
class OutpostsCondition : public ValueCondition {
public:
    using ValueCondition::ValueCondition;

    bool matchesCity(const CityConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;

    static double countOutposts(const World& world, const Player& player);
};

} // namespace brennix::world
