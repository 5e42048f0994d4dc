#pragma once

#include "Brennix/World/Quest/Objective/Map/CampObjective.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class UnitType;
}

namespace brennix::world::quest::objective {

// The player brings "infiltrationUnitCount" idle units of "infiltrationUnitType" next to the
// camp; each vanishes into it. Losing the camp's leader makes the player lose.
class InfiltrateCamp : public CampObjective {
public:
    struct Data {
        std::uint32_t infiltrationUnitCount = 1;
        const UnitType* infiltrationUnitType = nullptr;
    };

    explicit InfiltrateCamp(Stage& stage);

    void deserializeNode(const Node& node) override;
    // "Objectives/<name>WithUnitTypeDescription" with the type's name, the units in and the
    // units needed.
    std::string getDescription() const override;
    std::vector<Tile*> getTiles() const override;

    void onMessage(const UnitUpdatedMessage& message) override;
    void onMessage(const UnitRemovedMessage& message) override;
    using CampObjective::onMessage;

    std::uint32_t getProgress() const { return progress; }

protected:
    bool isTokeningCityLeader() const override { return true; }
    void serializeCounters(ferun::core::Packet& packet) const override;
    void deserializeCounters(ferun::core::Packet& packet) override;

private:
    std::uint32_t progress = 0;
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
