#pragma once

#include "Brennix/World/Entity.h"

#include <cstdint>

namespace brennix::world {

class Player;
class TraitType;

// One instance of a trait type: its rank, its duration in turns and how many have run, and the
// player that caused it. Its holders, sources and hints join with the trait container.
class Trait : public Entity {
public:
    Trait(World& world, const TraitType& type, Player* sourcePlayer, double duration = 0.0, std::int32_t rank = 0);

    // Counts one turn down (never in the turn the trait was made); when the time is up the
    // trait leaves its holders, and without holders it is queued for removal at once.
    void processTurn();

    const TraitType& getType() const { return *type; }
    Player* getSourcePlayer() const { return sourcePlayer; }
    double getDuration() const { return duration; }
    std::uint32_t getElapsed() const { return elapsed; }
    double getRemainingDuration() const { return duration - elapsed; }
    std::int32_t getRank() const { return rank; }
    std::uint32_t getCreationTurn() const { return creationTurn; }

private:
    std::uint32_t creationTurn;
    double duration;
    std::uint32_t elapsed = 0;
    std::int32_t rank;
    Player* sourcePlayer;
    const TraitType* type;
};

} // namespace brennix::world
