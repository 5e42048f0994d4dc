#pragma once

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"

#include <cstdint>
#include <map>

namespace brennix::world {

// Keys with integer weights for a weighted random choice: the keys stay in key order, so one
// draw picks the same key on every run and toolchain.
template <typename K>
class WeightedChoices {
public:
    // Replaces the key's weight (a new key starts from 0) and keeps the sum.
    void setWeight(const K& key, std::int32_t weight)
    {
        std::int32_t& entry = weights[key];
        sum -= entry;
        entry = weight;
        sum += entry;
    }

    std::int32_t getWeight(const K& key) const
    {
        const auto found = weights.find(key);
        return found == weights.end() ? 0 : found->second;
    }
    std::int32_t getSum() const { return sum; }
    bool isEmpty() const { return weights.empty(); }
    const std::map<K, std::int32_t>& getWeights() const { return weights; }

    // The key whose stretch of the cumulative weights holds the value (0 to sum - 1).
    const K& pick(std::int32_t value) const
    {
        FERUN_ASSERT_MSG(sum > 0, "no weight to choose from");
        std::int32_t cumulative = 0;
        for (const auto& [key, weight] : weights) {
            cumulative += weight;
            if (value < cumulative) {
                return key;
            }
        }
        return weights.rbegin()->first;
    }
    // A draw of the calling thread's generator.
    const K& choose() const { return pick(ferun::core::Random::getInt(0, sum - 1)); }

private:
    std::int32_t sum = 0;
    std::map<K, std::int32_t> weights;
};

} // namespace brennix::world
