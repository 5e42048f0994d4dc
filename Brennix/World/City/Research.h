#pragma once

#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brennix::world {

class Player;
class Technology;
class Upgrade;
class World;

// A player's research: one technology per upgrade its faction may study, laid out in tiers by
// the upgrade's position, the queue the player studies head first and the technologies done.
// The progress itself is the player's Research stockpile; each turn the income adds to it and
// the head of the queue completes once the progress reaches its cost, the surplus carried over.
class Research : public ferun::core::Serializable {
public:
    // One tier of the tree: its index (0 for the first) and its technologies in creation order.
    struct Tier {
        std::int32_t index = 0;
        std::vector<Technology*> technologies;
    };

    explicit Research(Player& player);
    Research(const Research&) = delete;
    Research& operator=(const Research&) = delete;
    ~Research() override;

    // Builds the technologies from the world's upgrades (none for the neutral player): visible
    // upgrades up to the maximum tier of the game, of the player's faction or of none; those up
    // to the tier researched at the start are researched at once. The queue and the researched
    // set are kept.
    void initialize();
    // The research step of the player's turn, after the income: the progress grows by the
    // research income (never below 0) and the head completes when the progress reaches its
    // cost; at most one technology a turn.
    void processTurn();
    // Drops what is researched already; a new head loses the progress gathered for the old one
    // unless a technology has just completed and the surplus is not yet bound to a head.
    void setQueue(std::vector<Technology*> next);

    // The head of the queue; null when it is empty.
    Technology* getCurrent() const;
    const std::vector<Technology*>& getQueue() const { return queue; }
    std::vector<Technology*> getResearched() const;
    bool isResearched(const Technology& technology) const;
    // The technology of the upgrade of that name; null when the player has none.
    Technology* findTechnology(const std::string& upgradeName) const;
    const std::vector<Technology*>& getTechnologies() const { return technologyList; }
    const std::vector<Tier>& getTiers() const { return tiers; }
    std::uint32_t getResearchableCount() const { return researchableCount; }
    // The stored progress belongs to the head of the queue.
    bool isResearching() const { return researching; }
    // The tier up to which technologies are open: the game's maximum tier when no number of
    // technologies per tier is required, else one past the highest tier with that many
    // researched; 0 when none has.
    int getUnlockedTier() const;
    // 1 + researched x the upgrade registry's completion factor / researchable technologies.
    double getCostFactor() const;
    // Takes the technology of the upgrade out of the researched set and the queue; the player
    // keeps the upgrade.
    void unresearch(const Upgrade& upgrade);
    // The reverse for an upgrade given outright (the developer's panel): its technology joins
    // the researched set and leaves the queue, with no notification and no hook (the giver runs
    // them); nothing for an upgrade the player has no technology of.
    void recordResearched(const Upgrade& upgrade);

    Player& getPlayer() const { return player; }

    // Only in the serializer's first pass: the researched names (in name order, so equal
    // research writes equal bytes), the queue's names head first and the researching flag.
    // Names the player has no technology for are skipped; a short or hostile record changes
    // nothing and leaves the packet invalid.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;
    void serializeQueue(ferun::core::Packet& packet, const std::vector<Technology*>& list) const;
    // Reads a list of names into technologies of this research; false when the record is bad.
    bool deserializeQueue(ferun::core::Packet& packet, std::vector<Technology*>& list) const;

private:
    // The researched set is ordered by the upgrade's name, so nothing depends on addresses.
    struct ByUpgradeName {
        bool operator()(const Technology* a, const Technology* b) const;
    };

    void complete(Technology& technology);

    Player& player;
    std::vector<Technology*> queue;
    std::uint32_t researchableCount = 0;
    std::set<Technology*, ByUpgradeName> researched;
    bool researching = true;
    std::map<std::string, std::unique_ptr<Technology>> technologies;
    std::vector<Technology*> technologyList;
    std::vector<Tier> tiers;
    World& world;
};

} // namespace brennix::world
