#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// Piles up an amount of the player's until it reaches "count": each turn adds the amount per
// turn, or with "checkTotal" the amount is the player's current total. The counted amount never
// goes above the target.
class AccumulateResources : public Objective {
public:
    struct Data {
        bool checkTotal = false;
        std::uint32_t count = 0;
    };

    explicit AccumulateResources(Stage& stage);

    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void deserializeNode(const Node& node) override;
    void serialize(ferun::core::Packet& packet) const override;
    // "Objectives/<name>Description" with the rounded amount and the target.
    std::string getDescription() const override;
    void processTurn() override;
    void start() override;

    // What one turn adds, and the player's current total; 0 unless a kind says otherwise.
    virtual double getAmountPerTurn() const { return 0.0; }
    virtual double getTotalAmount() const { return 0.0; }

    double getAccumulated() const { return accumulated; }

protected:
    // Takes the amount (capped at the target) and completes or marks the quest updated.
    void setAccumulated(double value);

private:
    double accumulated = 0.0;
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
