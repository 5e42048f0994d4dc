#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brennix::world::quest::objective {

// An objective that counts things of its player up to a target: kills, cities, outposts,
// buildings, units. It keeps the count, saves it right after the completed flag and decides
// after each change whether the target is reached (the objective completes) or not (the quest's
// texts are refreshed). The kinds keep their target in their own data.
class CountingObjective : public Objective {
public:
    explicit CountingObjective(Stage& stage);

    // Pass 1: the count after the completed flag.
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;

    // The number the count has to reach.
    virtual std::uint32_t getTarget() const = 0;

    std::uint32_t getProgress() const { return progress; }

protected:
    // One more: completes once the count reaches the target, else marks the quest updated.
    void countOne();
    // One less: a loss never counted (a thing gained without its message) leaves the count at
    // 0 instead of wrapping round; marks the quest updated, a loss never completes.
    void countOneLess();
    // Takes a measured count (the largest so far, a start scan) without deciding anything.
    void setProgress(std::uint32_t value) { progress = value; }
    // Completes when the count has reached the target; says whether it has.
    bool completeIfReached();
    // "Objectives/<key>" with the leading arguments, then the count and the target.
    std::string describeProgress(const std::string& key, std::vector<std::string> leading = {}) const;

private:
    std::uint32_t progress = 0;
};

} // namespace brennix::world::quest::objective
