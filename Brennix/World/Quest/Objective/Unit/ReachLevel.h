#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class UnitType;
}

namespace brennix::world::quest::objective {

// A unit of the player of "unitType" reaches "level" (1 by default; a new unit is at level 0).
// Units already there count once they change again.
class ReachLevel : public Objective, public UnitListener {
public:
    struct Data {
        std::uint32_t level = 1;
        const UnitType* unitType = nullptr;
    };

    explicit ReachLevel(Stage& stage);

    void deserializeNode(const Node& node) override;
    void addToListeners() override;
    void removeFromListeners() override;
    // The type's name, the level counted from 1 and the completed flag.
    std::string getDescription() const override;

    void onMessage(const UnitUpdatedMessage& message) override;
    using UnitListener::onMessage;

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
