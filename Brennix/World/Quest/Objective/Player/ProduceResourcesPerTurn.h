#pragma once

#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// A figure of the player's production that must reach "count"; tested at the start and at
// every update of the player, never stored.
class ProduceResourcesPerTurn : public Objective, public PlayerListener {
public:
    struct Data {
        std::uint32_t count = 0;
    };

    explicit ProduceResourcesPerTurn(Stage& stage);

    void deserializeNode(const Node& node) override;
    void addToListeners() override;
    void removeFromListeners() override;
    // "Objectives/<name>Description" with the target, the rounded figure and the completed flag.
    std::string getDescription() const override;
    void start() override;

    void onMessage(const PlayerUpdatedMessage& message) override;
    using PlayerListener::onMessage;

    virtual double getResourcesPerTurn() const = 0;

private:
    void test();

    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
