#pragma once

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Entity/Entity.h"
#include "Brennix/World/Type/Hint/Hintable.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brennix::world {

class Player;
class Traitable;
class TraitType;
class Unit;
class Upgrade;
class Upgrades;
namespace action {
class Action;
}

// One instance of a trait type on one or more holders: its rank, its duration in turns and how
// many have run, the action, player and unit that caused it, and the upgrades of which its source
// player needs one for it to work. The world's trait manager owns it; holders point at it.
// Tiles and features hold traits as units do, so the class is declared here, below the map; the
// units' folder defines it (Unit/Trait.cpp), as its rules read units, actions and players.
class Trait : public Entity, public Attributable, public Hintable, public ferun::core::Serializable {
public:
    // An empty trait for reading from a packet.
    explicit Trait(World& world);
    // A permanent trait of rank 0 of the type, made in the current turn; the caller sets the rest.
    explicit Trait(const TraitType& type);
    // The same with its source player, duration and rank.
    Trait(World& world, const TraitType& type, Player* sourcePlayer, double duration = 0.0, std::int32_t rank = 0);
    // Copies every field, id and holders included (the temporary copy of an actor).
    Trait(const Trait& other);
    Trait& operator=(const Trait&) = delete;
    // On a live world outside a temporary scope the holders still listed drop it, and on an
    // authoritative one it leaves its source action.
    ~Trait() override;

    // Sends TraitUpdatedMessage.
    void onUpdated() override;
    // The type's per-turn modifiers act on the attribute.
    virtual void modifyPerTurn(Attribute& attribute, const ModifierParameters& parameters) const;

    // The type's modifiers.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    void modify(Attribute& attribute) const override;

    // Counts one turn down (never in the turn the trait was made); when the time is up the trait
    // leaves every holder, and the last one queues it for removal.
    void processTurn();
    // It leaves its source action and joins the trait manager's removal queue.
    void queueRemoval();
    void detachFromSourceAction();
    // The source action is being destroyed: the trait loses its sources, and leaves its holders
    // when it was meant to die with it.
    void onSourceActionDestroyed();
    // A source player that is null or the old one becomes the replacement.
    void replacePlayer(const Player* oldPlayer, Player* replacement);
    // Follows the source action's rank, up to the type's highest.
    void updateRank();

    // With a source action: always; without a source player: always; else the source player's
    // researched upgrades meet the requirement.
    bool isActive() const;
    // No requirement, or one of the required upgrades is in the set.
    bool requiredUpgradesMet(const Upgrades& upgrades) const;

    // Asserts "type".
    const TraitType& getType() const;
    const TraitType* findType() const { return type; }
    double getDuration() const { return duration; }
    void setDuration(double next) { duration = next; }
    std::uint32_t getElapsed() const { return elapsed; }
    double getRemainingDuration() const { return duration - elapsed; }
    std::int32_t getRank() const { return rank; }
    void setRank(std::int32_t next) { rank = next; }
    std::int32_t getRankMax() const { return rankMax; }
    void setRankMax(std::int32_t next) { rankMax = next; }
    // rank / rankMax, or -1 for an unranked trait.
    double getRankFraction() const;
    bool isRemovedOnSourceDeath() const { return removeOnSourceDeath; }
    void setRemoveOnSourceDeath(bool next) { removeOnSourceDeath = next; }
    const std::vector<const Upgrade*>& getRequiredUpgrades() const { return requiredUpgrades; }
    void setRequiredUpgrades(std::vector<const Upgrade*> next);
    action::Action* getSourceAction() const { return sourceAction; }
    void setSourceAction(action::Action* next) { sourceAction = next; }
    Player* getSourcePlayer() const { return sourcePlayer; }
    void setSourcePlayer(Player* next) { sourcePlayer = next; }
    Unit* getSourceUnit() const { return sourceUnit; }
    void setSourceUnit(Unit* next) { sourceUnit = next; }
    std::uint32_t getCreationTurn() const { return creationTurn; }

    // The containers that hold the trait, in the order they took it. removeHolder answers
    // whether none is left.
    void addHolder(Traitable& holder);
    bool removeHolder(Traitable& holder);
    const std::vector<Traitable*>& getHolders() const { return holders; }

    // The type's name, the rank (counted from 1) for a ranked type, and the remaining turns.
    std::string getName() const override;
    std::string getDescription() const override;
    std::string getFlavor() const override;
    std::string getRequirements() const override;
    // The colour key of the icon on that holder: buffs and debuffs coloured unless innate.
    std::string getStyleKey(const Traitable& holder) const;
    std::string getIconMarkup(const Traitable& holder) const;
    // One line of a trait list: icon with hint, name and, when there is one, the description.
    std::string getListEntry(const Traitable& holder) const;

    // Pass 1 the plain fields and the type's name, pass 2 the source player and unit, pass 3 the
    // source action. Reading applies a pass only when all of it was read.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

private:
    double duration = 0.0;
    std::uint32_t elapsed = 0;
    std::int32_t rank = 0;
    std::int32_t rankMax = 0;
    bool removeOnSourceDeath = false;
    // In the order first named; each upgrade once.
    std::vector<const Upgrade*> requiredUpgrades;
    action::Action* sourceAction = nullptr;
    Player* sourcePlayer = nullptr;
    Unit* sourceUnit = nullptr;
    // One holder once.
    std::vector<Traitable*> holders;
    std::uint32_t creationTurn = 0;
    const TraitType* type = nullptr;
};

} // namespace brennix::world
