#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/UnitListener.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// Units of the player yield research from their experience "count" times (1 by default); each
// yield counts once, whatever its amount. Other players' units never count.
class GenerateResearchFromExperience : public Objective, public UnitListener {
public:
    struct Data {
        std::uint32_t count = 1;
    };

    explicit GenerateResearchFromExperience(Stage& stage);

    void deserializeNode(const Node& node) override;
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    std::string getDescription() const override;

    void onMessage(const UnitGeneratedResearchFromExperienceMessage& message) override;
    using UnitListener::onMessage;

    std::uint32_t getProgress() const { return progress; }

private:
    std::uint32_t progress = 0;
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
