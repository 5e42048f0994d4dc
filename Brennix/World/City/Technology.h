#pragma once

#include "Brennix/World/Type/Hint/Hintable.h"

#include <cstdint>
#include <string>

namespace brennix::world {

class Research;
class Upgrade;

// One upgrade as a player's research tree shows it: its tier, its research cost at that tier
// for the player, and the requirements and cost lines of its hint.
class Technology : public Hintable {
public:
    Technology(Research& research, const Upgrade& upgrade);

    // 36 points at the first tier, growing with the square of the tier, scaled by the player's
    // cost factor, the pace and the research cost setting (rounded half away from zero), then
    // by the player's own ResearchCost modifiers.
    double getResearchCost() const;

    // The computer player's wish for the upgrade: the best strategy score of its own strategy
    // modifiers and those of the types it unlocks; 0.5 when it has neither.
    double getScore() const;

    // The required upgrades the player's research knows, red while not researched, joined
    // by "or"; empty without any.
    std::string getRequirements() const override;
    // The turns left at the player's research rate (none without research per turn) and the
    // points still missing.
    std::string getCost() const override;
    std::string getDescription() const override;
    std::string getName() const override;

    Research& getResearch() const { return research; }
    const Upgrade& getUpgrade() const { return upgrade; }
    // 0 for the first tier.
    std::uint32_t getTier() const { return tier; }
    void setTier(std::uint32_t next) { tier = next; }

private:
    Research& research;
    std::uint32_t tier = 0;
    const Upgrade& upgrade;
};

} // namespace brennix::world
