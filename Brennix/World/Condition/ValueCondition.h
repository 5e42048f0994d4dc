#pragma once

#include "Brennix/World/Type/Condition.h"

#include <cstdint>

namespace brennix::world {

// A leaf that measures one number of its subject and compares it with a threshold: "equal",
// "greater" or "less", measured value first. A later comparison replaces an earlier one, so a
// range takes two leaves.
class ValueCondition : public Condition {
public:
    enum class Comparison : std::uint8_t { None, Equal, Greater, Less };

    using Condition::Condition;

    void deserializeNode(const Node& node) override;

    // Asserts "comparisonFunction" when no comparison was read.
    bool matchesValue(double measured) const;

    Comparison getComparison() const { return comparisonFunction; }
    double getValue() const { return value; }

private:
    Comparison comparisonFunction = Comparison::None;
    double value = 0.0;
};

} // namespace brennix::world
