#pragma once

#include "Brennix/World/Entity.h"

#include <cstdint>

namespace brennix::world {

class FeatureType;
class Player;

// One feature on one tile: a forest, a ruin, an outpost. Here the owner, the lifetime and the
// exploration cool-down that its player's turn counts down; its tile, exploration and rewards
// join with the map.
class Feature : public Entity {
public:
    Feature(World& world, const FeatureType* type, Player* player, double duration = 0.0);

    // The feature's step of its player's turn: a timed feature ages and, when its time is up,
    // queues itself for removal (it stays until the manager's next update); a cooled-down
    // feature may be explored again.
    void processTurn();

    Player* getPlayer() const { return player; }
    const FeatureType* getType() const { return type; }
    double getDuration() const { return duration; }
    std::uint32_t getAge() const { return age; }
    bool isExplored() const { return explored; }
    double getExploreCooldown() const { return exploreCooldown; }
    void setExplored(double cooldown)
    {
        explored = true;
        exploreCooldown = cooldown;
    }

private:
    double duration;
    double exploreCooldown = 0.0;
    bool explored = false;
    Player* player;
    std::uint32_t age = 0;
    const FeatureType* type;
};

} // namespace brennix::world
