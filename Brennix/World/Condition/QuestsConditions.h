#pragma once

#include "Brennix/World/Type/Conditions.h"

#include <string>

namespace brennix::world {

// The "quests" group: asked with a player's quests before one of the faction's quests starts.
class QuestsConditions : public Conditions {
public:
    using Conditions::Conditions;

    void deserializeNode(const Node& node) override;

    // Holds when the player has completed a quest of the name.
    class CompletedCondition : public Condition {
    public:
        using Condition::Condition;

        void deserializeNode(const Node& node) override;
        bool matchesQuests(const PlayerQuests& quests) const override;

        const std::string& getName() const { return name; }

    private:
        std::string name;
    };
};

} // namespace brennix::world
