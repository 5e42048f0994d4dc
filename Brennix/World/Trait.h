#pragma once

#include "Brennix/World/Entity.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace brennix::world {

class Player;
class Traitable;
class TraitType;
class Upgrade;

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
    // The rank as a fraction of the type's highest rank, -1 for an unranked type.
    double getRankFraction() const;
    void setSourcePlayer(Player* next) { sourcePlayer = next; }

    // The upgrades of which the source player needs one for the trait to count on holders that
    // ask (features); empty when it needs none.
    const std::vector<const Upgrade*>& getRequiredUpgrades() const { return requiredUpgrades; }
    void setRequiredUpgrades(std::vector<const Upgrade*> next) { requiredUpgrades = std::move(next); }

    // The containers that hold the trait. removeHolder answers whether none is left.
    void addHolder(Traitable& holder);
    bool removeHolder(Traitable& holder);
    const std::vector<Traitable*>& getHolders() const { return holders; }
    std::uint32_t getCreationTurn() const { return creationTurn; }

private:
    std::uint32_t creationTurn;
    double duration;
    std::uint32_t elapsed = 0;
    // In the order they took the trait; one holder once.
    std::vector<Traitable*> holders;
    std::int32_t rank;
    std::vector<const Upgrade*> requiredUpgrades;
    Player* sourcePlayer;
    const TraitType* type;
};

} // namespace brennix::world
