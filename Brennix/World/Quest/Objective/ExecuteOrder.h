#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brennix::world {
class Actor;
class Order;
}

namespace brennix::world::quest::objective {

// Orders of the action named "name" given "count" times (1 by default) by the player's actors
// of a kind; the kinds listen to their actors' order messages.
class ExecuteOrder : public Objective {
public:
    struct Data {
        std::uint32_t count = 1;
        // The description's key below "Objectives/".
        std::string description;
        std::string name;
    };

    explicit ExecuteOrder(Stage& stage);

    void deserializeNode(const Node& node) override;
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    // "Objectives/<description>" with the action's text, the count so far and the target.
    std::string getDescription() const override;

    std::uint32_t getExecutedCount() const { return executedCount; }

protected:
    // Counts the order when the owner is the player and its action is the named one.
    void count(const Player* owner, const Order& order);

private:
    std::uint32_t executedCount = 0;
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
