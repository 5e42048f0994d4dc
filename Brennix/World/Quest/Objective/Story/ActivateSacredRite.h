#pragma once

#include "Brennix/World/Quest/Objective/Player/ActivateTactic.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// The player activates tactics "count" times (3 by default, above 0), whatever their kind.
class ActivateSacredRite : public ActivateTactic {
public:
    struct Data {
        std::uint32_t count = 3;
    };

    explicit ActivateSacredRite(Stage& stage);

    void deserializeNode(const Node& node) override;
    // Pass 1: the activations so far.
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    // The activations so far and the target.
    std::string getDescription() const override;

    void onMessage(const PlayerTacticActivatedMessage& message) override;
    using ActivateTactic::onMessage;

    std::uint32_t getProgress() const { return progress; }

private:
    std::uint32_t progress = 0;
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
