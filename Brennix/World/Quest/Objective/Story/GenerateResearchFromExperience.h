#pragma once

#include "Brennix/World/Quest/Objective/CountingObjective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// Units of the player yield research from their experience "count" times (1 by default); each
// yield counts once, whatever its amount. Other players' units never count.
class GenerateResearchFromExperience : public CountingObjective, public UnitListener {
public:
    struct Data {
        std::uint32_t count = 1;
    };

    explicit GenerateResearchFromExperience(Stage& stage);

    void deserializeNode(const Node& node) override;
    void addToListeners() override;
    void removeFromListeners() override;
    std::string getDescription() const override;
    std::uint32_t getTarget() const override { return data->count; }

    void onMessage(const UnitGeneratedResearchFromExperienceMessage& message) override;
    using UnitListener::onMessage;

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
